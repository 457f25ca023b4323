/*
 * Implements Shell with detached QProcess starts: neither call waits for the program, and each
 * returns whether it was launched.
 */
#include "platform/Shell.h"

#include <QProcess>
#include <QStandardPaths>

namespace mv::platform {
namespace {

class SystemShell : public Shell {
public:
    bool openAddress(const QString& address) override {
        // Without xdg-open on PATH the call fails at once.
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        return !opener.isEmpty() && QProcess::startDetached(opener, {address});
    }

    bool startProgram(const QString& program, const QString& argument) override {
        return QProcess::startDetached(program, {argument});
    }
};

} // namespace

std::unique_ptr<Shell> makeSystemShell() {
    return std::make_unique<SystemShell>();
}

} // namespace mv::platform
