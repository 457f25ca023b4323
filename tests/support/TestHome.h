#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/QtPrinters.h"
#include "support/ScopedEnvironment.h"

namespace mv::test {

// Points HOME and the XDG folders at a fresh temporary tree for the life of the object, so that
// nothing a test does reaches the user's real profile.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path(const QString& relative = {}) const;
    QString configHome() const { return path(QStringLiteral(".config")); }
    QString dataHome() const { return path(QStringLiteral(".local/share")); }

    // Writes a file below the temporary home, creating its folders.
    QString writeFile(const QString& relative, const QByteArray& content) const;

private:
    QTemporaryDir dir_;
    ScopedEnvironment variables_;
};

// A file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace mv::test
