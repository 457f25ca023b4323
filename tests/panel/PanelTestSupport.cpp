/*
 * Supplies what the panel tests share. It provides a shell and sound player that do nothing, and
 * an AppContext set up inside a temporary home that finds only Firefox installed. It also provides
 * a QApplication made once per process and a way to send mouse events straight to a widget.
 * charactersAt reads the process's own memory through /proc/self/mem, so a test can look at a
 * buffer after it was freed. PanelTest's constructor orders these steps so that the application
 * exists before the context and widgets need it.
 */
#include "panel/PanelTestSupport.h"

#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "support/ScopedEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QWidget>

namespace mv::test {
namespace {

class SilentShell : public platform::Shell {
public:
    // Reports success without opening anything, so a test that visits a link starts no browser.
    bool openAddress(const QString&) override { return true; }
    bool startProgram(const QString&, const QString&) override { return true; }
};

class SilentSound : public platform::SoundPlayer {
public:
    void playFile(const QString&) override {}
};

// The data folder and profile file both lie in the test's home. The first lookup returns no value
// for any argument, and the path lookup knows only "firefox".
foundation::AppContext::Setup setupIn(const TestHome& home) {
    foundation::PlatformServices services;
    services.shell = std::make_unique<SilentShell>();
    services.sound = std::make_unique<SilentSound>();
    return {home.path(QStringLiteral("Markvault/")), home.path(QStringLiteral("profile.conf")), std::move(services),
            [](const QString&) { return std::optional<QString>(); },
            [](const QString& name) { return name == QStringLiteral("firefox") ? kFirefoxPath : QString(); }};
}

} // namespace

QString charactersAt(const void* address, qsizetype length) {
    QString characters(length, QChar());
    // Going through the file rather than the pointer lets the read see memory the allocator has
    // already taken back.
    QFile memory(QStringLiteral("/proc/self/mem"));
    // The address itself is the file offset, so seeking to it positions the read at that memory.
    if (!memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !memory.seek(static_cast<qint64>(reinterpret_cast<std::uintptr_t>(address)))) {
        ADD_FAILURE() << "cannot read /proc/self/mem";
        // Any failure is reported to googletest and gives an empty string, which a test comparing
        // text will then see as a mismatch.
        return {};
    }
    // Each character is one UTF-16 unit of two bytes, so 9 characters mean 18 bytes.
    const qint64 bytes = length * static_cast<qint64>(sizeof(char16_t));
    if (memory.read(reinterpret_cast<char*>(characters.data()), bytes) != bytes) {
        ADD_FAILURE() << "cannot read " << bytes << " bytes at " << address;
        return {};
    }
    return characters;
}

void ensureWidgets() {
    // Only the first call makes an application; later calls and tests return at once.
    if (QApplication::instance() != nullptr) {
        return;
    }
    // Only the application is told to draw off screen: programs a test starts choose for themselves.
    ScopedEnvironment platform;
    // A platform already named in the environment is kept, so a test run can still choose a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        platform.set("QT_QPA_PLATFORM", "offscreen");
    }
    // Static because QApplication keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "panel_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application would be torn down after Qt's own statics at exit.
    static const QApplication* const application = new QApplication(argc, argv);
    (void)application;
}

void sendMouse(QWidget* widget, int type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    // The global position is mapped from the widget, and sendEvent delivers the event
    // synchronously before returning.
    QMouseEvent event(static_cast<QEvent::Type>(type), position, widget->mapToGlobal(position), button, buttons,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

// The comma operator makes the application before the context. The members are then built in
// declaration order: home, context, icons, and last the document, which takes the context's
// browsers.
PanelTest::PanelTest()
    : context((ensureWidgets(), std::make_unique<foundation::AppContext>(setupIn(home)))),
      icons(std::make_unique<widgets::IconList>(context->browsers())), document(&context->browsers()) {}

} // namespace mv::test
