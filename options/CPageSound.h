#pragma once

#include "options/SoundEffects.h"
#include "widgets/OpenFileChooser.h"
#include "widgets/PropertyPage.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::options {

// The "Sound" page of the settings: the switch of all sounds, and one row per sound event with the
// file it plays (empty: the built-in sound), a button to choose the file and one to hear it.
class CPageSound : public widgets::PropertyPage {
    Q_OBJECT
public:
    CPageSound(foundation::AppContext& context, widgets::OpenFileChooser chooseFile, QWidget* parent = nullptr);

    // Writes the switch and every row's file to the profile, empty ones included.
    void apply() const;
    // The row's file dialog, and the row's sound as the edit names it now.
    void browse(SoundEvent event);
    void play(SoundEvent event);

    QLineEdit& pathEdit(SoundEvent event) { return *row(event).path; }
    QPushButton& browseButton(SoundEvent event) { return *row(event).browse; }
    QPushButton& playButton(SoundEvent event) { return *row(event).play; }
    QLabel& label(SoundEvent event) { return *row(event).label; }
    QCheckBox& soundsOn() { return *on_; }

protected:
    void open() override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* path = nullptr;
        QPushButton* browse = nullptr;
        QPushButton* play = nullptr;
    };
    Row& row(SoundEvent event) { return rows_.at(static_cast<std::size_t>(event)); }
    const Row& row(SoundEvent event) const { return rows_.at(static_cast<std::size_t>(event)); }

    foundation::AppContext& context_;
    widgets::OpenFileChooser chooseFile_;
    QCheckBox* on_;
    QGroupBox* group_;
    std::array<Row, kSoundEventCount> rows_; // by event number
};

} // namespace mv::options
