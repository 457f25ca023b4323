#pragma once

#include "options/CHotKeyEdit.h"
#include "widgets/PropertyPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::options {

// The "General" page of the settings: the grab and panel hot keys, where grabbed links go, and
// whether a start opens the database open at the last exit.
// Without hot keys on this desktop the hot-key edits are greyed and their keys stay as stored.
class CPageOption : public widgets::PropertyPage {
    Q_OBJECT
public:
    CPageOption(foundation::AppContext& context, const KeyCaptureRouter& router, bool hotKeysAvailable,
                QWidget* parent = nullptr);

    // Writes what the page shows into the options block.
    void apply() const;

    CHotKeyEdit& grabKey() { return *grabKey_; }
    CHotKeyEdit& panelKey() { return *panelKey_; }
    QRadioButton& underRoot() { return *underRoot_; }
    QRadioButton& underSelected() { return *underSelected_; }
    QGroupBox& hotKeyGroup() { return *hotKeyGroup_; }
    QCheckBox& reopenLastDatabase() { return *reopenLast_; }

protected:
    void open() override;

private:
    foundation::AppContext& context_;
    bool hotKeysAvailable_;
    QGroupBox* hotKeyGroup_;
    QLabel* hint_;
    QLabel* grabLabel_;
    QLabel* panelLabel_;
    CHotKeyEdit* grabKey_;
    CHotKeyEdit* panelKey_;
    QGroupBox* positionGroup_;
    QRadioButton* underRoot_;
    QRadioButton* underSelected_;
    QCheckBox* reopenLast_;
};

} // namespace mv::options
