/*
 * Builds the sound page of the options dialog: a switch for all sounds and a grid of rows, one per
 * sound event in kRows order, each with a label, a path edit, a browse button and a play button.
 * The constructor only builds the widgets. open() copies the switch and every stored file from the
 * settings into them, and apply() writes them back, so edits stay on the page until apply is
 * called. Browse and play read the row's edit as it stands, resolving it through the context's
 * remembered paths.
 */
#include "options/CPageSound.h"

#include "foundation/AppContext.h"
#include "foundation/AppSettings.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv::options {
namespace {

using foundation::Text;

// Pairs an event with the text id of its label. kRows sets only the display order; rows_ stays
// indexed by event number whatever this order is.
struct SoundRow {
    SoundEvent event;
    Text label;
};

// Top to bottom; the panel showing comes before it hiding.
constexpr std::array<SoundRow, kSoundEventCount> kRows{{{SoundEvent::GrabSuccess, Text::PanelSoundGrabSuccess},
                                                        {SoundEvent::GrabFailed, Text::PanelSoundGrabFailed},
                                                        {SoundEvent::GrabSame, Text::PanelSoundGrabSame},
                                                        {SoundEvent::SlideOut, Text::PanelSoundSlideOut},
                                                        {SoundEvent::SlideIn, Text::PanelSoundSlideIn},
                                                        {SoundEvent::CheckEnd, Text::PanelSoundCheckEnd}}};

// Fixed width in pixels of the "..." and ">" buttons, enough for one short glyph.
constexpr int kSmallButtonWidth = 28;

// setAutoDefault(false) keeps a row button from becoming the dialog's default button when it gets
// the focus.
QPushButton* smallButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFixedWidth(kSmallButtonWidth);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CPageSound::CPageSound(foundation::AppContext& context, widgets::OpenFileChooser chooseFile, QWidget* parent)
    : widgets::PropertyPage(parent), context_(context), chooseFile_(std::move(chooseFile)), on_(new QCheckBox(this)),
      group_(new QGroupBox(this)) {
    on_->setText(context_.text(Text::PanelSoundEffectsOn));
    group_->setTitle(context_.text(Text::PanelSoundGroup));
    auto* grid = new QGridLayout(group_);
    // Only column 1, the path edits, takes extra width; labels and buttons keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const SoundRow& listed : kRows) {
        Row& shownRow = row(listed.event);
        shownRow.label = new QLabel(context_.text(listed.label), group_);
        shownRow.path = new QLineEdit(group_);
        shownRow.path->setObjectName(soundKey(listed.event));
        shownRow.browse = smallButton(QStringLiteral("..."), group_);
        shownRow.play = smallButton(QStringLiteral(">"), group_);
        grid->addWidget(shownRow.label, line, 0);
        grid->addWidget(shownRow.path, line, 1);
        grid->addWidget(shownRow.browse, line, 2);
        grid->addWidget(shownRow.play, line, 3);
        ++line;
        // The event is copied into each lambda by value, so every button keeps its own event after
        // the loop moves on.
        const SoundEvent event = listed.event;
        connect(shownRow.browse, &QPushButton::clicked, this, [this, event] { browse(event); });
        connect(shownRow.play, &QPushButton::clicked, this, [this, event] { play(event); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(on_);
    layout->addWidget(group_);
    layout->addStretch();
}

void CPageSound::open() {
    on_->setChecked(soundEffectsOn(context_.settings()));
    for (const SoundRow& listed : kRows) {
        row(listed.event).path->setText(storedSoundFile(context_.settings(), listed.event));
    }
}

void CPageSound::apply() const {
    setSoundEffectsOn(context_.settings(), on_->isChecked());
    for (const SoundRow& listed : kRows) {
        setStoredSoundFile(context_.settings(), listed.event, row(listed.event).path->text());
    }
}

void CPageSound::browse(SoundEvent event) {
    foundation::RememberedPaths& paths = context_.paths();
    // The edit may hold a portable path, so absolute() resolves it before it is tested as a file.
    // An existing file opens the dialog on itself. Otherwise the dialog starts in the sound folder
    // the file-dialog plan gives, with the edit's file name appended. For example, an edit holding
    // "ding.wav" whose file is gone opens that folder proposing "ding.wav".
    const QString current = paths.absolute(row(event).path->text());
    QString start;
    if (!current.isEmpty() && QFileInfo(current).isFile()) {
        start = current;
    } else {
        start = foundation::DatabaseFileDialog(paths)
                    .plan(foundation::FileKind::Sound, foundation::DatabaseFileDialog::Mode::Open)
                    .startFolder +
                QFileInfo(current).fileName();
    }
    // With no chooser given, chosen stays empty and browse returns without touching the edit.
    const QString chosen = chooseFile_
                               ? chooseFile_(this, start,
                                             {QStringLiteral("wav Files (*.wav)"),
                                              QStringLiteral("midi Files (*.midi)"), QStringLiteral("All Files (*)")})
                               : QString();
    if (chosen.isEmpty()) {
        return;
    }
    // The choice is remembered for the next sound dialog and shown in portable form; the settings
    // themselves change only on apply().
    paths.write(foundation::FileKind::Sound, chosen);
    row(event).path->setText(paths.portable(chosen));
}

void CPageSound::play(SoundEvent event) {
    // The row as it stands, chosen or typed, before OK has stored it, even with the sounds switched
    // off; a file that is not there plays the event's own sound, so that the button is never silent.
    context_.sound().playFile(SoundEffects::fileToPlay(event, context_.paths().absolute(row(event).path->text())));
}

} // namespace mv::options
