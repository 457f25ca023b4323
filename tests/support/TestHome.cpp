/*
 * Builds a throwaway home: QTemporaryDir supplies the folder, and the constructor points HOME and
 * the XDG variables at paths inside it through a ScopedEnvironment. That object restores the old
 * values when it ends, before the folder goes. Only the runtime folder is created here; the other
 * folders are left to whoever writes into them.
 */
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mv::test {

TestHome::TestHome() {
    variables_.set("HOME", QFile::encodeName(path()));
    variables_.set("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    variables_.set("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    variables_.set("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral(".cache"))));
    // Lock files and sockets go there; like the real one, it is closed to everybody else.
    const QString runtime = path(QStringLiteral(".runtime"));
    QDir().mkpath(runtime);
    // Owner-only access, as the XDG runtime folder requires.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    variables_.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

TestHome::~TestHome() = default;

QString TestHome::path(const QString& relative) const {
    // An empty argument yields the root itself; path("a/b") gives the root plus "/a/b".
    return relative.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relative;
}

QString TestHome::writeFile(const QString& relative, const QByteArray& content) const {
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // A file that cannot be opened is skipped without notice; the target path is returned either
    // way.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(content);
    }
    return target;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Missing and unreadable files both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace mv::test
