#pragma once

#include <QDialog>
#include <QPointer>

#include <chrono>

class QLabel;
class QDialogButtonBox;
class QTimer;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::shell {

// The About box, which also greets the user at start-up as a splash window. Either way, closing
// it posts WM_POST_START to the receiver: wParam 1 from the splash, which lets the frame finish
// starting, and 0 from the About box, which the frame ignores.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Splash, About };

    static constexpr int kSplashMs = 3000;

    AboutDialog(foundation::AppContext& context, Mode mode, QObject* postStartReceiver, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // How long the splash stays once shown; for tests that cannot wait the full time.
    void setSplashDuration(std::chrono::milliseconds duration);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void postStart();

    foundation::AppContext& context_;
    Mode mode_;
    QPointer<QObject> postStartReceiver_;
    QLabel* ways_;
    QLabel* slogan_;
    QDialogButtonBox* buttons_ = nullptr;
    QTimer* splashTimer_ = nullptr;
};

} // namespace mv::shell
