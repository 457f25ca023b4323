#include "panel/PanelTestSupport.h"

#include "platform/Shell.h"
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mv::test {
namespace {

class SilentShell : public platform::Shell {
public:
    bool openAddress(const QString&) override { return true; }
    bool startProgram(const QString&, const QString&) override { return true; }
};

class SilentSound : public platform::SoundPlayer {
public:
    void playFile(const QString&) override {}
};

shell::AppContext::Setup setupIn(const TestHome& home) {
    shell::PlatformServices services;
    services.shell = std::make_unique<SilentShell>();
    services.sound = std::make_unique<SilentSound>();
    return {home.path(QStringLiteral("Markvault/")), home.path(QStringLiteral("profile.conf")), std::move(services),
            [](const QString&) { return std::optional<QString>(); },
            [](const QString& name) { return name == QStringLiteral("firefox") ? kFirefoxPath : QString(); }};
}

} // namespace

void ensureWidgets() {
    if (QApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "panel_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application would be torn down after Qt's own statics at exit.
    static const QApplication* const application = new QApplication(argc, argv);
    (void)application;
}

void sendMouse(QWidget* widget, int type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(static_cast<QEvent::Type>(type), position, widget->mapToGlobal(position), button, buttons,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

PanelTest::PanelTest()
    : context((ensureWidgets(), std::make_unique<shell::AppContext>(setupIn(home)))),
      icons(std::make_unique<panel::IconList>(context->browsers())), document(&context->browsers()) {}

} // namespace mv::test
