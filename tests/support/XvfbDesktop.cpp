#include "support/XvfbDesktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace mv::test {
namespace {

// How often a wait for a desktop program looks again.
constexpr int kSetterCheckMs = 200;
constexpr char kAccessibilityLauncher[] = "/usr/libexec/at-spi-bus-launcher";

const char* const kEnteredVariables[] = {"DISPLAY",         "DBUS_SESSION_BUS_ADDRESS",
                                         "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS",
                                         "XDG_RUNTIME_DIR", "GNOME_ACCESSIBILITY"};

QString missingTool(const QStringList& tools) {
    for (const QString& tool : tools) {
        if (tool.startsWith(QLatin1Char('/')) ? !QFile::exists(tool) : QStandardPaths::findExecutable(tool).isEmpty()) {
            return tool;
        }
    }
    return {};
}

} // namespace

XvfbDesktop::XvfbDesktop(Parts parts) {
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("xprop")};
    if (parts.windowManager) {
        tools << QStringLiteral("openbox");
    }
    if (parts.accessibility) {
        tools << QStringLiteral("dbus-daemon") << QString::fromLatin1(kAccessibilityLauncher);
    }
    if (const QString missing = missingTool(tools); !missing.isEmpty()) {
        problem_ = missing + QStringLiteral(" is not installed (scripts/install-deps installs it)");
        return;
    }
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment_.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment_.remove(QStringLiteral("SESSION_MANAGER"));
    // The accessibility bus puts its socket below the runtime folder; each desktop has its own.
    const QString runtime = environment_.value(QStringLiteral("HOME"), QDir::tempPath()) + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!startServer()) {
        problem_ = QStringLiteral("no X server could be started with Xvfb");
    } else if (parts.windowManager && !startWindowManager()) {
        problem_ = QStringLiteral("openbox did not start on the X server");
    } else if (parts.accessibility && !startAccessibility()) {
        problem_ = QStringLiteral("the session bus or the accessibility bus did not start");
    }
}

XvfbDesktop::~XvfbDesktop() {
    for (auto process = processes_.rbegin(); process != processes_.rend(); ++process) {
        if ((*process)->state() == QProcess::NotRunning) {
            continue;
        }
        (*process)->terminate();
        if (!(*process)->waitForFinished(3000)) {
            (*process)->kill();
            (*process)->waitForFinished(3000);
        }
    }
}

QProcess& XvfbDesktop::background(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    // Nobody reads what the desktop's programs say; a full pipe would stop them.
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    processes_.push_back(std::move(process));
    return *processes_.back();
}

bool XvfbDesktop::startServer() {
    // Xvfb picks a free display itself and writes its number once it takes connections.
    QProcess& server =
        background(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(kSetterCheckMs);
        number += server.readAllStandardOutput();
    }
    number = number.trimmed();
    if (number.isEmpty()) {
        return false;
    }
    environment_.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number));
    return true;
}

bool XvfbDesktop::startWindowManager() {
    QProcess& manager = background(QStringLiteral("openbox"), {});
    manager.setStandardOutputFile(QProcess::nullDevice());
    // What a window manager sets once it manages the screen (EWMH).
    return waitForRootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK"), manager);
}

bool XvfbDesktop::startAccessibility() {
    QProcess& bus = background(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                               QStringLiteral("--print-address=1")});
    QByteArray address;
    while (!address.contains('\n') && bus.state() != QProcess::NotRunning) {
        bus.waitForReadyRead(kSetterCheckMs);
        address += bus.readAllStandardOutput();
    }
    address = address.trimmed();
    if (address.isEmpty()) {
        return false;
    }
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
    // What desktops set so that toolkits talk to accessibility tools.
    environment_.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
    QProcess& launcher =
        background(QString::fromLatin1(kAccessibilityLauncher), {QStringLiteral("--launch-immediately")});
    launcher.setStandardOutputFile(QProcess::nullDevice());
    return waitForRootProperty(QStringLiteral("AT_SPI_BUS"), launcher);
}

bool XvfbDesktop::waitForRootProperty(const QString& name, QProcess& setter) const {
    // Asked again and again, with no limit of its own: however long a loaded machine takes to start
    // `setter`, the wait ends on the X server's word that the property is set (ctest's time-out
    // bounds the test), or when `setter` ends without setting it. (xprop's spy mode would save the
    // asking, but it lists the properties before it listens for changes, and misses one set between.)
    // A set property prints its type in brackets: "NAME(WINDOW): window id # 0x…", "NAME(STRING) = …".
    const QByteArray setLine = name.toLatin1() + '(';
    do {
        const auto value = output(QStringLiteral("xprop"), {QStringLiteral("-root"), name});
        if (value && value->startsWith(setLine)) {
            return true;
        }
    } while (setter.state() != QProcess::NotRunning && !setter.waitForFinished(kSetterCheckMs));
    return false;
}

void XvfbDesktop::enter() {
    for (const char* name : kEnteredVariables) {
        const QString value = environment_.value(QString::fromLatin1(name));
        entered_.set(name, value.isEmpty() ? QByteArray() : value.toLocal8Bit());
    }
}

bool XvfbDesktop::run(const QString& program, const QStringList& arguments, int timeoutMs) const {
    return output(program, arguments, timeoutMs).has_value();
}

std::optional<QByteArray> XvfbDesktop::output(const QString& program, const QStringList& arguments,
                                              int timeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace mv::test
