#pragma once

#include "widgets/PropertyPage.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::options {

// The "Advanced" page of the settings: list sizes, the float window's transparency (shown on the
// float window while the slider moves), start with the desktop session, and the switches of the
// options block.
class CPageOptionAdvanced : public widgets::PropertyPage {
    Q_OBJECT
public:
    static constexpr int kMaxTransparency = 255;
    // Larger lists than this come only from a damaged profile.
    static constexpr int kMaxListCount = 100000;

    // `executable`: the program the session's autostart entry starts. `preview` shows a
    // transparency on the float window.
    CPageOptionAdvanced(foundation::AppContext& context, QString executable,
                        std::function<void(std::uint32_t alpha)> preview, QWidget* parent = nullptr);

    std::optional<InputProblem> checkInput() const override;
    // Writes the options block and the autostart entry.
    void apply() const;
    // Cancel: the float window shows the stored transparency again.
    void revert() const;

    QSpinBox& lastCount() { return *lastCount_; }
    QSpinBox& hotCount() { return *hotCount_; }
    QSlider& transparencySlider() { return *slider_; }
    QLineEdit& transparencyEdit() { return *transparency_; }
    QCheckBox& startWithSession() { return *startWithSession_; }
    QCheckBox& notifyOnGrab() { return *notifyOnGrab_; }
    QCheckBox& checkForUpdate() { return *checkForUpdate_; }
    QCheckBox& expandWhileDragging() { return *expandWhileDragging_; }
    QCheckBox& tooltipShowsLogin() { return *tooltipShowsLogin_; }

protected:
    void open() override;

private:
    std::optional<int> enteredTransparency() const;
    void retranslate();

    foundation::AppContext& context_;
    QString executable_;
    std::function<void(std::uint32_t)> preview_;
    QLabel* lastLabel_;
    QSpinBox* lastCount_;
    QLabel* hotLabel_;
    QSpinBox* hotCount_;
    QLabel* transparencyLabel_;
    QSlider* slider_;
    QLineEdit* transparency_;
    QCheckBox* startWithSession_;
    QCheckBox* notifyOnGrab_;
    QCheckBox* checkForUpdate_;
    QCheckBox* expandWhileDragging_;
    QCheckBox* tooltipShowsLogin_;
};

} // namespace mv::options
