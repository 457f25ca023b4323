/*
 * Drives the settings sheet's General, Advanced and Sound pages, and the Settings command, over a
 * recording context in a temporary home. Each sheet the fixture opens gets hooks that note key
 * routing, float-window transparency, file choices, applies and warnings, so a test can check
 * exactly what OK, Cancel and the page buttons did. Parameter tables cover how the hot-key edit
 * takes captured presses and how each Advanced value survives Cancel and OK. Other tests cover
 * validation that keeps the sheet open, the autostart entry, sound rows and playback, and applying
 * new counts and transparency to the main view.
 */
#include "options/SettingsSheet.h"

#include "capture/CFloatWnd.h"
#include "foundation/AppContext.h"
#include "foundation/AppSettings.h"
#include "foundation/SettingsBlocks.h"
#include "foundation/TextCatalogue.h"
#include "options/CHotKeyEdit.h"
#include "options/CPageOption.h"
#include "options/CPageOptionAdvanced.h"
#include "options/CPageSound.h"
#include "options/HotKeyName.h"
#include "options/RecordingContext.h"
#include "options/SoundEffects.h"
#include "panel/CDragAndDropListBox.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeCommandIds.h"
#include "platform/DesktopIntegration.h"
#include "shell/DialogCommands.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"
#include "store/LastVisitList.h"
#include "widgets/CUrlPropertySheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <cstring>

using namespace mv;
using foundation::SetBlock;
using options::HotKey;
using options::SoundEvent;

namespace {

// Modifier codes come from the options header, so the capture tables follow its values.
constexpr std::uint32_t kCtrl = options::kVkControl;
constexpr std::uint32_t kShift = options::kVkShift;
constexpr std::uint32_t kAlt = options::kVkAlt;
constexpr std::uint32_t kBackspace = 0x08;
constexpr std::uint32_t kEscape = 0x1B;
constexpr std::uint32_t kF5 = 0x74;
constexpr std::uint32_t kZ = 0x5A;

const QString kSoundSection = QStringLiteral("Settings\\Sound");

// Compares the whole struct byte for byte, so the Cancel check notices a change to any field, not
// only the one a case names.
bool sameBlock(const SetBlock& a, const SetBlock& b) {
    return std::memcmp(&a, &b, sizeof(SetBlock)) == 0;
}

// The hot-key source as the capture session offers it: the consumer it hands key presses to.
struct RecordingRouter {
    // Holds whatever consumer the edit last routed; an empty one, as after focus out, means no
    // edit is taking keys.
    options::KeyConsumer consumer;
    // Counts every routing call, including those that clear the consumer.
    int routed = 0;
    options::KeyCaptureRouter router() {
        // The lambda captures this, so the RecordingRouter must outlive every edit given the
        // function; the fixture member does.
        return [this](options::KeyConsumer next) {
            consumer = std::move(next);
            ++routed;
        };
    }
};

// Sent directly, so the edit reacts to gaining or losing focus even though its window need not be
// active.
void sendFocus(QWidget& widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &event);
}

// The settings sheet over a context of its own, in a temporary home, with a sound player that
// notes what it plays.
class SettingsSheetTest : public testing::Test {
protected:
    // The comma operator makes ensureWidgets run before the context is built from home and
    // recorded, which are declared, and so built, first.
    SettingsSheetTest() : context((test::ensureWidgets(), test::recordingContext(home, recorded))) {}

    QString programFolder() const { return home.path(QStringLiteral("Markvault/")); }

    // Opens every page, as a user who looked at each of them.
    std::unique_ptr<options::SettingsSheet> openSheet(bool hotKeysAvailable = true) {
        options::SettingsSheet::Hooks hooks;
        hooks.setKeyCapture = router.router();
        hooks.hotKeysAvailable = hotKeysAvailable;
        // Kept in order, so back() is the transparency most recently sent to the float window.
        hooks.showTransparency = [this](std::uint32_t alpha) { shownAlpha.push_back(alpha); };
        hooks.applied = [this] { ++applied; };
        // Notes the chooser's start and filters and answers with chosenFile; a test empties
        // chosenFile to get a cancelled choice.
        hooks.chooseFile = [this](QWidget*, const QString& start, const QStringList& filters) {
            chooserStarts.push_back(start);
            chooserFilters = filters;
            return chosenFile;
        };
        hooks.executable = executable;
        auto sheet = std::make_unique<options::SettingsSheet>(*context, std::move(hooks));
        // Warnings are collected instead of shown, so the validation test reads the text without a
        // modal box blocking it.
        sheet->sheet().setWarning([this](QWidget*, const QString& text) { warnings.push_back(text); });
        sheet->sheet().show();
        // Leaves the sheet on its last page, which the Advanced round trip expects as
        // settingsSheetPage 2 after Cancel.
        for (int page = 0; page < sheet->sheet().pageCount(); ++page) {
            sheet->sheet().setCurrentPage(page);
        }
        return sheet;
    }

    test::TestHome home;
    test::RecordedServices recorded;
    std::unique_ptr<foundation::AppContext> context;
    RecordingRouter router;
    std::vector<std::uint32_t> shownAlpha;
    int applied = 0;
    std::vector<QString> chooserStarts;
    QStringList chooserFilters;
    QString chosenFile;
    std::vector<QString> warnings;
    // Used by the sheet and by the autostart checks alike, so an entry for this path can be told
    // from one pointing elsewhere.
    QString executable = QStringLiteral("/opt/markvault/markvault");
};

// The hot-key edit -----------------------------------------------------------------------------------

struct CaptureCase {
    // What the capture hands the consumer: the pressed key and whether Shift, Ctrl and Alt were
    // held.
    std::uint32_t virtualKey;
    bool shift, control, alt;
    // The edit starts at Ctrl + Z, so a refused press expects that unchanged.
    HotKey expected;
    const char* why;
};

// Failures are labelled by the reason, not by the codes.
void PrintTo(const CaptureCase& value, std::ostream* out) {
    *out << value.why;
}

class HotKeyEditCapture : public SettingsSheetTest, public testing::WithParamInterface<CaptureCase> {};

// The consumer exists only once the edit has focus; the text must equal hotKeyName of the
// resulting key, so the display cannot drift from the value.
TEST_P(HotKeyEditCapture, TakesTheKeysTheCaptureHandsIt) {
    const CaptureCase& c = GetParam();
    options::CHotKeyEdit edit(router.router());
    edit.setHotKey({kCtrl, 0, kZ});
    sendFocus(edit, QEvent::FocusIn);
    ASSERT_TRUE(router.consumer) << "the focused edit asks for every key press";
    router.consumer(c.virtualKey, c.shift, c.control, c.alt);
    EXPECT_EQ(edit.hotKey(), c.expected);
    EXPECT_EQ(edit.text(), options::hotKeyName(c.expected.modifier1, c.expected.modifier2, c.expected.key));
}

// A key without a modifier is refused, but a modifier alone, Shift here, is taken with an empty
// key slot. With all three held only Ctrl and Shift are kept, with Ctrl in the first slot.
// Backspace alone clears the key; Escape alone leaves it.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyEditCapture,
    testing::Values(CaptureCase{kF5, false, false, false, HotKey{kCtrl, 0, kZ}, "a key alone is refused"},
                    CaptureCase{kBackspace, false, false, false, HotKey{}, "Backspace clears the hot key"},
                    CaptureCase{kZ, true, true, false, HotKey{kCtrl, kShift, kZ}, "Ctrl and Shift with a key"},
                    CaptureCase{kShift, true, false, false, HotKey{kShift, 0, 0}, "Shift on its own"},
                    CaptureCase{kZ, true, true, true, HotKey{kCtrl, kShift, kZ}, "a third modifier is left out"},
                    CaptureCase{kEscape, false, false, false, HotKey{kCtrl, 0, kZ}, "Escape keeps the old key"}));

// Without focus no consumer is routed and typed characters leave the text alone. Focus in routes
// one, and both focus out and destroying the edit route an empty one.
TEST_F(SettingsSheetTest, TheHotKeyEditTakesKeysOnlyWhileFocusedAndIgnoresTyping) {
    auto edit = std::make_unique<options::CHotKeyEdit>(router.router());
    edit->setHotKey({kCtrl, 0, kZ});
    QTest::keyClicks(edit.get(), QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("Ctrl + Z")) << "typing never changes the key";
    EXPECT_FALSE(router.consumer);

    sendFocus(*edit, QEvent::FocusIn);
    EXPECT_TRUE(edit->isCapturing());
    // A copy kept to act as a press already dispatched when the edit goes away.
    const options::KeyConsumer consumer = router.consumer;
    sendFocus(*edit, QEvent::FocusOut);
    EXPECT_FALSE(router.consumer) << "leaving the edit gives the keys back to the hot keys";

    sendFocus(*edit, QEvent::FocusIn);
    edit.reset();
    EXPECT_FALSE(router.consumer) << "a closed edit gives them back too";
    consumer(kF5, false, false, false); // a press already under way reaches no freed edit
}

// The General page -----------------------------------------------------------------------------------

TEST_F(SettingsSheetTest, GeneralPageShowsAndStoresHotKeysAndInsertPosition) {
    // Position 0 is shown by underRoot and 1 by underSelected, as the accept below stores 1 once
    // underSelected is checked.
    context->set().insertPosition = 0;
    auto sheet = openSheet();
    options::CPageOption& page = sheet->general();
    EXPECT_TRUE(page.underRoot().isChecked());
    EXPECT_TRUE(page.reopenLastDatabase().isChecked()) << "a start opens the last database unless told not to";
    EXPECT_EQ(page.grabKey().text(), QStringLiteral("Ctrl + `~"));
    EXPECT_EQ(page.panelKey().text(), QStringLiteral("Ctrl + Alt + Z"));
    EXPECT_TRUE(page.grabKey().isEnabled());
    EXPECT_EQ(page.hotKeyGroup().title(), context->text(foundation::Text::PanelHotKeyGroup));

    page.underSelected().setChecked(true);
    page.reopenLastDatabase().setChecked(false);
    // Flags are shift, control, alt in that order: Alt with F5 is stored as {kAlt, 0, kF5}, and
    // Ctrl and Shift with Z as {kCtrl, kShift, kZ}.
    page.grabKey().takeKey(kF5, false, false, true);
    page.panelKey().takeKey(kZ, true, true, false);
    // One accept stores every page and calls the applied hook once.
    sheet->sheet().accept();

    EXPECT_EQ(context->set().insertPosition, 1U);
    EXPECT_FALSE(foundation::GeneralSettings::load(context->settings()).reopenLastDatabase);
    EXPECT_EQ(options::grabHotKey(context->set()), (HotKey{kAlt, 0, kF5}));
    EXPECT_EQ(options::panelHotKey(context->set()), (HotKey{kCtrl, kShift, kZ}));
    EXPECT_EQ(applied, 1);
}

TEST_F(SettingsSheetTest, WithoutHotKeysTheEditsAreGreyedAndTheStoredKeysStay) {
    auto sheet = openSheet(false);
    options::CPageOption& page = sheet->general();
    EXPECT_FALSE(page.grabKey().isEnabled());
    EXPECT_FALSE(page.panelKey().isEnabled());
    // The unavailable text is appended to the group title with nothing between.
    EXPECT_EQ(page.hotKeyGroup().title(), context->text(foundation::Text::PanelHotKeyGroup) +
                                              context->text(foundation::Text::PanelHotKeyUnavailable));
    page.grabKey().setHotKey({0, 0, kF5});
    page.underRoot().setChecked(true);
    sheet->sheet().accept();
    // The key set in the disabled edit is not stored, so the grab key reads back as the default
    // {kCtrl, 0, 0xC0}.
    EXPECT_EQ(options::grabHotKey(context->set()), (HotKey{kCtrl, 0, 0xC0}));
    EXPECT_EQ(context->set().insertPosition, 0U) << "the rest of the page is stored";
}

// The Advanced page ----------------------------------------------------------------------------------

struct AdvancedCase {
    // Names the case in failure output through PrintTo.
    const char* control;
    std::function<void(SetBlock&)> store;                      // a value other than the default
    std::function<bool(options::CPageOptionAdvanced&)> shows;  // the page shows it
    std::function<void(options::CPageOptionAdvanced&)> change; // the user changes it
    std::function<bool(const SetBlock&)> stored;               // OK stores the change
};

void PrintTo(const AdvancedCase& value, std::ostream* out) {
    *out << value.control;
}

class AdvancedPageRoundTrip : public SettingsSheetTest, public testing::WithParamInterface<AdvancedCase> {};

// Each case runs twice. First it is cancelled, and the block must equal its earlier state apart
// from the page the sheet remembers; then it is accepted, and the change must be stored. The
// stored value differs from the default, so the page showing it proves the value was read from the
// block.
TEST_P(AdvancedPageRoundTrip, ShowsTheStoredValueAndStoresTheNewOne) {
    const AdvancedCase& c = GetParam();
    c.store(context->set());
    // Copied after the case's store, so the expected block already holds the non-default value.
    SetBlock before = context->set();
    before.settingsSheetPage = 2; // the sheet remembers the page it closed on, the last one opened
    {
        // The inner scope destroys the cancelled sheet before the second one opens.
        auto sheet = openSheet();
        EXPECT_TRUE(c.shows(sheet->advanced()));
        c.change(sheet->advanced());
        sheet->sheet().reject();
    }
    EXPECT_TRUE(sameBlock(context->set(), before)) << "Cancel stores nothing";

    auto sheet = openSheet();
    c.change(sheet->advanced());
    sheet->sheet().accept();
    EXPECT_TRUE(c.stored(context->set()));
}

// Each case moves a value twice, e.g. hot count 9 is stored and shown, changed to 40 and stored as
// 40; check boxes are kept in the block as 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvancedPageRoundTrip,
    testing::Values(AdvancedCase{"last visited item counts", [](SetBlock& s) { s.lastItemCount = 7; },
                                 [](options::CPageOptionAdvanced& p) { return p.lastCount().value() == 7; },
                                 [](options::CPageOptionAdvanced& p) { p.lastCount().setValue(3); },
                                 [](const SetBlock& s) { return s.lastItemCount == 3; }},
                    AdvancedCase{"hot item counts", [](SetBlock& s) { s.hotItemCount = 9; },
                                 [](options::CPageOptionAdvanced& p) { return p.hotCount().value() == 9; },
                                 [](options::CPageOptionAdvanced& p) { p.hotCount().setValue(40); },
                                 [](const SetBlock& s) { return s.hotItemCount == 40; }},
                    AdvancedCase{"transparency", [](SetBlock& s) { s.floatTransparency = 100; },
                                 [](options::CPageOptionAdvanced& p) {
                                     // The slider and the number edit must both show the stored
                                     // 100.
                                     return p.transparencySlider().value() == 100 &&
                                            p.transparencyEdit().text() == QStringLiteral("100");
                                 },
                                 [](options::CPageOptionAdvanced& p) { p.transparencySlider().setValue(0); },
                                 [](const SetBlock& s) { return s.floatTransparency == 0; }},
                    AdvancedCase{"notify on grab", [](SetBlock& s) { s.notifyOnGrab = 0; },
                                 [](options::CPageOptionAdvanced& p) { return !p.notifyOnGrab().isChecked(); },
                                 [](options::CPageOptionAdvanced& p) { p.notifyOnGrab().setChecked(true); },
                                 [](const SetBlock& s) { return s.notifyOnGrab == 1; }},
                    AdvancedCase{"check for update", [](SetBlock& s) { s.checkForUpdate = 0; },
                                 [](options::CPageOptionAdvanced& p) { return !p.checkForUpdate().isChecked(); },
                                 [](options::CPageOptionAdvanced& p) { p.checkForUpdate().setChecked(true); },
                                 [](const SetBlock& s) { return s.checkForUpdate == 1; }},
                    AdvancedCase{"expand while dragging", [](SetBlock& s) { s.expandWhileDragging = 1; },
                                 [](options::CPageOptionAdvanced& p) { return p.expandWhileDragging().isChecked(); },
                                 [](options::CPageOptionAdvanced& p) { p.expandWhileDragging().setChecked(false); },
                                 [](const SetBlock& s) { return s.expandWhileDragging == 0; }},
                    AdvancedCase{"tooltip shows login", [](SetBlock& s) { s.tooltipShowsLogin = 0; },
                                 [](options::CPageOptionAdvanced& p) { return !p.tooltipShowsLogin().isChecked(); },
                                 [](options::CPageOptionAdvanced& p) { p.tooltipShowsLogin().setChecked(true); },
                                 [](const SetBlock& s) { return s.tooltipShowsLogin == 1; }}));

// Trace: stored 228; moving the slider to 120 writes "120" into the edit; typing 64 moves the
// slider to 64 and sends 64 to the float window; Cancel sends 228 again and the block keeps 228.
TEST_F(SettingsSheetTest, SliderAndNumberFollowEachOtherAndTheFloatWindowFollowsBoth) {
    context->set().floatTransparency = 228;
    auto sheet = openSheet();
    options::CPageOptionAdvanced& page = sheet->advanced();
    page.transparencySlider().setValue(120);
    EXPECT_EQ(page.transparencyEdit().text(), QStringLiteral("120"));
    // Cleared first so the clicks give "64" rather than extending "120".
    page.transparencyEdit().clear();
    QTest::keyClicks(&page.transparencyEdit(), QStringLiteral("64"));
    EXPECT_EQ(page.transparencySlider().value(), 64);
    ASSERT_FALSE(shownAlpha.empty());
    EXPECT_EQ(shownAlpha.back(), 64U) << "the float window shows it while the page is open";

    sheet->sheet().reject();
    EXPECT_EQ(shownAlpha.back(), 228U) << "Cancel shows the stored transparency again";
    EXPECT_EQ(context->set().floatTransparency, 228U);
}

// A value above 255 and an empty edit both fail: accept posts the range warning, leaves the sheet
// open with a Rejected result, stores nothing and never calls applied. A fresh context holds 228,
// which the checks after the loop rely on.
TEST_F(SettingsSheetTest, ATransparencyOutsideTheRangeKeepsTheSheetOpen) {
    auto sheet = openSheet();
    options::CPageOptionAdvanced& page = sheet->advanced();
    for (const char* entered : {"300", ""}) {
        page.transparencyEdit().setText(QString::fromLatin1(entered));
        sheet->sheet().accept();
        EXPECT_EQ(sheet->sheet().result(), QDialog::Rejected) << entered;
        EXPECT_TRUE(sheet->sheet().isVisible());
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back(), QStringLiteral("Please enter an integer between 0 and 255."));
    }
    EXPECT_EQ(context->set().floatTransparency, 228U);
    EXPECT_EQ(applied, 0);
}

// An entry for another path reads as unticked. OK with the box ticked rewrites the entry for
// executable; OK with it unticked removes the entry file itself.
TEST_F(SettingsSheetTest, StartWithTheSessionWritesAndRemovesTheAutostartEntry) {
    // A fresh DesktopIntegration for executable reads the entry independently of the sheet's own
    // state.
    const auto enabled = [this] { return platform::DesktopIntegration(executable).startsWithSession(); };
    // Plants an entry naming another path before any sheet opens.
    platform::DesktopIntegration(QStringLiteral("/old/place/markvault")).setStartsWithSession(true);
    {
        auto sheet = openSheet();
        EXPECT_FALSE(sheet->advanced().startWithSession().isChecked()) << "the entry starts a program moved away";
        sheet->advanced().startWithSession().setChecked(true);
        sheet->sheet().reject();
    }
    EXPECT_FALSE(enabled()) << "Cancel leaves the entry alone";
    {
        auto sheet = openSheet();
        sheet->advanced().startWithSession().setChecked(true);
        sheet->sheet().accept();
    }
    EXPECT_TRUE(enabled()) << "ticking writes the program's present path";
    {
        auto sheet = openSheet();
        EXPECT_TRUE(sheet->advanced().startWithSession().isChecked());
        sheet->advanced().startWithSession().setChecked(false);
        sheet->sheet().accept();
    }
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(QFile::exists(platform::DesktopIntegration::autostartEntryPath()));
}

// The Sound page -------------------------------------------------------------------------------------

TEST_F(SettingsSheetTest, SoundPageShowsStoredFilesAndOkWritesEveryRow) {
    // One row relative to the program folder, one absolute; both must show exactly as stored.
    context->settings().writeString(kSoundSection, QStringLiteral("grab_same"), QStringLiteral("Sound/same.wav"));
    context->settings().writeString(kSoundSection, QStringLiteral("check_end"), QStringLiteral("/x/end.wav"));
    {
        auto sheet = openSheet();
        options::CPageSound& page = sheet->sound();
        EXPECT_EQ(page.pathEdit(SoundEvent::GrabSame).text(), QStringLiteral("Sound/same.wav")) << "as stored";
        EXPECT_EQ(page.pathEdit(SoundEvent::CheckEnd).text(), QStringLiteral("/x/end.wav"));
        EXPECT_EQ(page.label(SoundEvent::SlideOut).text(), context->text(foundation::Text::PanelSoundSlideOut));
        page.pathEdit(SoundEvent::CheckEnd).clear();
        sheet->sheet().reject();
    }
    EXPECT_EQ(context->settings().readString(kSoundSection, QStringLiteral("check_end")), QStringLiteral("/x/end.wav"));

    auto sheet = openSheet();
    sheet->sound().pathEdit(SoundEvent::CheckEnd).clear();
    sheet->sheet().accept();
    // OK writes every sound key, including rows never touched, and a cleared row is stored as an
    // empty string rather than removed.
    for (int event = 0; event < options::kSoundEventCount; ++event) {
        const QString key = options::soundKey(static_cast<SoundEvent>(event));
        EXPECT_TRUE(context->settings().contains(kSoundSection, key)) << key.toStdString();
    }
    EXPECT_EQ(context->settings().readString(kSoundSection, QStringLiteral("check_end")), QString());
    EXPECT_EQ(context->settings().readString(kSoundSection, QStringLiteral("grab_same")),
              QStringLiteral("Sound/same.wav"));
}

// The row starts empty, so Browse opens in the program's Sound/ folder with the wav filter first.
// The chosen absolute file is kept relative to the program folder, both in the row and as Settings
// wav_path. Once the row holds a file, Browse opens at that file's absolute path, and an empty
// answer leaves the row unchanged.
TEST_F(SettingsSheetTest, BrowseChoosesAWaveFileRememberedRelativeToTheProgram) {
    const QString ding = home.writeFile(QStringLiteral("Markvault/Sound/ding.wav"), "RIFF");
    auto sheet = openSheet();
    options::CPageSound& page = sheet->sound();

    chosenFile = ding;
    page.browseButton(SoundEvent::GrabFailed).click();
    ASSERT_EQ(chooserStarts.size(), 1U);
    EXPECT_EQ(chooserStarts.back(), programFolder() + QStringLiteral("Sound/")) << "the sound folder first";
    EXPECT_EQ(chooserFilters.first(), QStringLiteral("wav Files (*.wav)"));
    EXPECT_EQ(page.pathEdit(SoundEvent::GrabFailed).text(), QStringLiteral("Sound/ding.wav"));
    EXPECT_EQ(context->settings().readString(QStringLiteral("Settings"), QStringLiteral("wav_path")),
              QStringLiteral("Sound/ding.wav"));

    chosenFile.clear();
    page.browseButton(SoundEvent::GrabFailed).click();
    EXPECT_EQ(chooserStarts.back(), ding) << "the row's own file is proposed";
    EXPECT_EQ(page.pathEdit(SoundEvent::GrabFailed).text(), QStringLiteral("Sound/ding.wav")) << "cancelled";
}

// Play reads the row's text at click time: a relative path resolves against the program folder, an
// absolute one is used as is, and a missing file or an empty row falls back to the event's
// built-in sound.
TEST_F(SettingsSheetTest, PlayHearsTheRowAsItStandsOrTheBuiltInSound) {
    const QString ding = home.writeFile(QStringLiteral("Markvault/Sound/ding.wav"), "RIFF");
    auto sheet = openSheet();
    options::CPageSound& page = sheet->sound();
    struct Row {
        QString typed;
        QString heard;
    };
    const std::vector<Row> rows{
        {QStringLiteral("Sound/ding.wav"), ding},
        {ding, ding},
        {QStringLiteral("Sound/missing.wav"), options::SoundEffects::builtInSoundFile(SoundEvent::SlideIn)},
        {QString(), options::SoundEffects::builtInSoundFile(SoundEvent::SlideIn)},
    };
    for (const Row& row : rows) {
        page.pathEdit(SoundEvent::SlideIn).setText(row.typed);
        page.playButton(SoundEvent::SlideIn).click();
        ASSERT_FALSE(recorded.played.empty());
        EXPECT_EQ(recorded.played.back(), row.heard) << row.typed.toStdString();
    }
    EXPECT_EQ(context->settings().readString(kSoundSection, QStringLiteral("slide_in")), QString())
        << "playing stores nothing";
}

TEST_F(SettingsSheetTest, TheSwitchSilencesEveryEventButNotThePlayButton) {
    // Built before either sheet and kept across both, so the switch reaches it through the
    // settings without rebuilding it.
    options::SoundEffects effects(context->settings(), context->paths(), context->sound());
    {
        auto sheet = openSheet();
        EXPECT_TRUE(sheet->sound().soundsOn().isChecked()) << "sounds are on until switched off";
        sheet->sound().soundsOn().setChecked(false);
        sheet->sheet().accept();
    }
    for (int event = 0; event < options::kSoundEventCount; ++event) {
        // play takes the event as an int, so every index below kSoundEventCount is tried.
        effects.play(event);
    }
    EXPECT_TRUE(recorded.played.empty());
    {
        auto sheet = openSheet();
        EXPECT_FALSE(sheet->sound().soundsOn().isChecked());
        sheet->sound().playButton(SoundEvent::CheckEnd).click();
        EXPECT_EQ(recorded.played.size(), 1U) << "hearing a row is asked for on purpose";
        sheet->sound().soundsOn().setChecked(true);
        sheet->sheet().accept();
    }
    // With no stored grab_same row, turning the switch back on yields the built-in file.
    effects.play(static_cast<int>(SoundEvent::GrabSame));
    ASSERT_EQ(recorded.played.size(), 2U);
    EXPECT_EQ(recorded.played.back(), options::SoundEffects::builtInSoundFile(SoundEvent::GrabSame));
}

// The Settings command -------------------------------------------------------------------------------

TEST_F(SettingsSheetTest, TheSettingsCommandLimitsTheOpenListsAndSetsTheFloatWindow) {
    // runModal sets hot count 1, last count 2 and transparency 51 on the Advanced page and
    // accepts. The view then shows only that many rows while the document and the last-visited
    // list keep all three. The hot capacity follows the new count, and the float window gets the
    // transparency through applyTransparency.
    test::RecordingMessages messages;
    store::BookmarkDocument document(&context->browsers());
    widgets::IconList icons(context->browsers());
    panel::CMarkvaultFormView view(document, *context, icons, messages);
    capture::CFloatWnd floatWindow(*context, {});
    // Three items, each hot and visited, so both lists start longer than the new counts.
    for (int i = 0; i < 3; ++i) {
        const QString address = QStringLiteral("https://example.test/%1").arg(i);
        store::BookmarkItem* item = document.createItem(
            {QString::number(i), store::computeFingerprint(address), address}, document.tree().root());
        document.setHot(item, true);
        view.addToLastVisited(*item->record());
    }

    shell::DialogCommands::Hooks hooks;
    hooks.applyTransparency = [&floatWindow](std::uint32_t alpha) { floatWindow.applyTransparency(alpha); };
    // Replaces the modal loop: shows the dialog, edits it as a user would and accepts without
    // blocking.
    hooks.runModal = [](QDialog& dialog) {
        dialog.show();
        auto* page = dialog.findChild<options::CPageOptionAdvanced*>();
        ASSERT_NE(page, nullptr);
        // No page switching happened on this dialog, so the Advanced page is opened explicitly
        // before its controls are set.
        page->ensureOpened();
        page->hotCount().setValue(1);
        page->lastCount().setValue(2);
        page->transparencySlider().setValue(51);
        dialog.accept();
    };
    hooks.executable = executable;
    shell::DialogCommands commands(*context, document, view, icons, messages, nullptr, std::move(hooks));
    int refreshes = 0; // the tray tooltip and the status bar's prompt name the hot keys
    QObject::connect(context.get(), &foundation::AppContext::textsChanged, [&refreshes] { ++refreshes; });
    ASSERT_TRUE(commands.run(panel::command::kSettings));
    EXPECT_EQ(refreshes, 1);

    EXPECT_EQ(view.hotList().shownRowCount(), 1);
    EXPECT_EQ(view.lastList().shownRowCount(), 2);
    EXPECT_EQ(document.tree().hotList().count(), 3) << "the rows past the counts are hidden, not deleted";
    EXPECT_EQ(view.lastVisited().count(), 3);
    EXPECT_EQ(context->hotCapacity(), 1);
    // Opacity is alpha over 255, so 51 gives 0.2.
    EXPECT_DOUBLE_EQ(floatWindow.windowOpacity(), 51.0 / 255.0);
}

} // namespace
