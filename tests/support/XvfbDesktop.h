#pragma once

#include "support/ScopedEnvironment.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace mv::test {

// A private X desktop for the life of the object: Xvfb, and on request the openbox window
// manager, a session bus and the accessibility bus with its registry. Programs started with
// environment() run on it. Start it after the test's TestHome, whose HOME it hands on.
class XvfbDesktop {
public:
    struct Parts {
        bool windowManager = true;
        bool accessibility = false; // a session bus and the accessibility bus
    };

    explicit XvfbDesktop(Parts parts);
    ~XvfbDesktop();
    XvfbDesktop(const XvfbDesktop&) = delete;
    XvfbDesktop& operator=(const XvfbDesktop&) = delete;

    // Empty when the desktop is up; otherwise why it is not (for a skip message).
    const QString& problem() const { return problem_; }
    const QProcessEnvironment& environment() const { return environment_; }

    // Points this process at the desktop (display, session bus) until the object ends, as if
    // the test had been started on it.
    void enter();

    // Runs a program on the desktop to its end; true when it ran and succeeded.
    bool run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;
    // Its standard output, when it succeeded.
    std::optional<QByteArray> output(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

private:
    bool startServer();
    bool startWindowManager();
    bool startAccessibility();
    bool waitForRootProperty(const QString& name, QProcess& setter) const;
    QProcess& background(const QString& program, const QStringList& arguments);

    std::vector<std::unique_ptr<QProcess>> processes_; // in start order; ended in reverse
    QProcessEnvironment environment_;
    QString problem_;
    ScopedEnvironment entered_; // what enter() changed, undone at the end
};

} // namespace mv::test
