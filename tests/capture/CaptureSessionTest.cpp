// The capture session inside the real frame, with a desktop, browsers and a keyboard the test sets
// up: what a hot key, a double click or a drop does to the open database and what the user sees.
#include "capture/CaptureSession.h"
#include "capture/CFloatWnd.h"
#include "capture/CSystemTray.h"
#include "capture/CapturePictures.h"
#include "capture/DockingController.h"
#include "capture/DropInfo.h"
#include "capture/GrabController.h"
#include "foundation/AppContext.h"
#include "foundation/TextCatalogue.h"
#include "panel/PanelTestSupport.h"
#include "shell/CMainFrame.h"
#include "shell/CMarkvaultDoc.h"
#include "store/BookmarkDocument.h"
#include "store/BookmarkRecord.h"
#include "store/BookmarkTree.h"

#include "support/FakePlatform.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QRegion>
#include <QTest>

#include <limits>

using namespace mv;
using namespace std::chrono_literals;

namespace {

// These are key codes given to the fake raw keyboard. kControl is also pressed on its own, to
// check that a key capture receives a bare modifier key.
constexpr std::uint32_t kControl = 17;
constexpr std::uint32_t kBackQuote = 192; // the grab key's default, with Ctrl
constexpr std::uint32_t kZ = 90;          // the panel key's default, with Ctrl

// These are window ids known to the fake desktop. The fixture maps each one to a process id, a
// program path and a window title, and the tests use 0 for no window in front.
constexpr platform::WindowId kFirefoxWindow = 0x100;
constexpr platform::WindowId kChromiumWindow = 0x200;
constexpr platform::WindowId kEditorWindow = 0x300;

// The desktop's notification bubbles, as notices shown.
class RecordingNotifications : public platform::DesktopNotifications {
public:
    // Summary and body are joined with no separator, so each expected notice is compared as one
    // whole string.
    void notify(const QString& summary, const QString& body) override { shown.push_back(summary + body); }
    std::vector<QString> shown;
};

// Builds a real main frame over the panel fixture's document, plus a capture session whose
// platform parts are fakes. The fixture keeps raw pointers to the fakes so it can steer and
// inspect them. Of the three registered windows, only the Firefox process (pid 41) has a page in
// the fake reader.
class CaptureSessionTest : public test::PanelTest {
protected:
    CaptureSessionTest() {
        QDir().mkpath(context->programFolder());
        frame = std::make_unique<shell::CMainFrame>(*context, document, *icons, messages);
        windows->windows[kFirefoxWindow] = {41, QStringLiteral("/usr/lib/firefox-esr/firefox-esr"),
                                            QStringLiteral("Example Domain — Mozilla Firefox")};
        windows->windows[kChromiumWindow] = {42, QStringLiteral("/usr/lib/chromium/chromium"),
                                             QStringLiteral("News - Chromium")};
        windows->windows[kEditorWindow] = {43, QStringLiteral("/usr/bin/gedit"), QStringLiteral("notes.txt")};
        pages->pages[41] = {QStringLiteral("Example Domain"), QStringLiteral("https://example.org/")};

        // Each reset hands a fake to the platform's smart pointers, which then own it through the
        // session. The fixture's raw pointers stay valid only while the session lives, and the
        // test must not delete them.
        capture::CaptureSession::Platform platform;
        platform.windows.reset(windows);
        platform.pages.reset(pages);
        platform.keys.reset(keys);
        platform.notifications.reset(notifications);
        session = std::make_unique<capture::CaptureSession>(*context, *frame, messages, std::move(platform));

        // Saving once gives the frame's document this path, so the session's immediate save after
        // a grab writes to this file and savedLinks can read it back.
        database = home.path(QStringLiteral("links.mvd"));
        EXPECT_TRUE(frame->doc().saveTo(database));
    }

    // A key pressed anywhere on the desktop while `window` is in front; the frame's queued request
    // is carried out, and a page it reads is taken.
    void pressInFront(platform::WindowId window, std::uint32_t key, bool control = true, bool alt = false) {
        // The front window is set before the key is pressed, because the session looks at the
        // front window when it handles the key.
        windows->active = window;
        keys->press(key, false, control, alt);
        // processEvents runs the request the frame queued. The wait then covers a grab that may
        // still be reading a page off the interface thread, for up to 30 seconds.
        QCoreApplication::processEvents();
        ASSERT_TRUE(test::waitUntil([this] { return !session->grabs().busy(); }, 30s));
    }

    // The saved file's items, as another program reading the database sees them.
    std::vector<std::pair<QString, QString>> savedLinks() const {
        // A separate document is opened from the file, not the frame's own, so only what was
        // really written counts. Only the root's direct children are listed, in row order.
        store::BookmarkDocument saved;
        EXPECT_TRUE(saved.open(database, {}).ok());
        std::vector<std::pair<QString, QString>> links;
        const store::BookmarkItem* root = saved.tree().root();
        for (int row = 0; row < root->childCount(); ++row) {
            const store::BookmarkRecord* record = root->child(row)->record();
            links.emplace_back(store::slotText(record->title), store::slotText(record->address));
        }
        return links;
    }

    // Each fake is created with new and then owned by the session after the constructor hands it
    // over.
    test::FakeDesktopWindows* windows = new test::FakeDesktopWindows;
    test::FakePageReader* pages = new test::FakePageReader;
    test::FakeRawKeys* keys = new test::FakeRawKeys;
    RecordingNotifications* notifications = new RecordingNotifications;
    // Collects the message boxes the frame and session would show. Tests expect it to stay empty,
    // or to hold the single hint or refusal.
    test::RecordingMessages messages;
    std::unique_ptr<shell::CMainFrame> frame;
    std::unique_ptr<capture::CaptureSession> session;
    QString database;
};

TEST_F(CaptureSessionTest, TheGrabHotKeyKeepsTheShownPageAndSavesAtOnce) {
    pressInFront(kFirefoxWindow, kBackQuote);
    using Links = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(savedLinks(), (Links{{QStringLiteral("Example Domain"), QStringLiteral("https://example.org/")}}));
    ASSERT_EQ(pages->reads.size(), 1U);
    EXPECT_EQ(pages->reads[0].pid, 41);
    EXPECT_EQ(pages->reads[0].windowTitle, windows->windows[kFirefoxWindow].title);
    EXPECT_LE(pages->reads[0].budget.count(), 1000) << "a hung browser costs at most about a second";
    EXPECT_FALSE(pages->reads[0].onInterfaceThread) << "the panel answers while a browser is read";

    // Feedback shows until the feedback time is up; the same page again is already there.
    EXPECT_TRUE(session->feedbackShowing());
    // A second press while the feedback still shows finds the page already present. The file keeps
    // one row and no message box appears.
    pressInFront(kFirefoxWindow, kBackQuote);
    EXPECT_EQ(savedLinks().size(), 1U);
    EXPECT_TRUE(messages.shown.empty());
}

// What happened is said in words too, not by colour alone: in the tooltips while the feedback
// shows, and in a notification unless the options turned notices off.
TEST_F(CaptureSessionTest, AGrabSaysWhatHappenedInWords) {
    // The float window is shown so that its tooltip can be checked. The three presses then give
    // added, already saved and not a browser, in that order.
    session->setFloatWindowVisible(true);
    pressInFront(kFirefoxWindow, kBackQuote);
    pressInFront(kFirefoxWindow, kBackQuote);
    pressInFront(kEditorWindow, kBackQuote);
    EXPECT_EQ(notifications->shown, (std::vector<QString>{QStringLiteral("Added: Example Domain"),
                                                          QStringLiteral("Already saved: Example Domain"),
                                                          QStringLiteral("Not a browser window")}));
    ASSERT_NE(session->floatWindow(), nullptr);
    EXPECT_EQ(session->floatWindow()->toolTip(), QStringLiteral("Not a browser window"));
    EXPECT_EQ(session->tray().shownTooltip(), QStringLiteral("Not a browser window"));
    // Waits up to five seconds for the feedback time to end, after which both tooltips should
    // return to their usual text.
    EXPECT_TRUE(test::waitUntil([&] { return !session->feedbackShowing(); }, 5s));
    EXPECT_NE(session->floatWindow()->toolTip(), QStringLiteral("Not a browser window")) << "the usual tooltip is back";
    EXPECT_EQ(session->tray().shownTooltip(), session->tray().tooltip());

    // With notices turned off in the settings, another grab adds no notification, so the count
    // stays at three.
    context->set().notifyOnGrab = 0;
    pressInFront(kChromiumWindow, kBackQuote);
    EXPECT_EQ(notifications->shown.size(), 3U);
}

TEST_F(CaptureSessionTest, KeysThatAreNotTheGrabKeyOrWindowsOfOtherProgramsAddNothing) {
    // None of these three presses may read a page: one lacks Ctrl, one has a non-browser in front,
    // and one has no window in front.
    pressInFront(kFirefoxWindow, kBackQuote, false); // the key without Ctrl
    pressInFront(kEditorWindow, kBackQuote);         // not a browser
    pressInFront(0, kBackQuote);                     // no window in front
    EXPECT_TRUE(savedLinks().empty());
    EXPECT_TRUE(pages->reads.empty()) << "only a browser's page is read";
    EXPECT_TRUE(session->feedbackShowing()) << "a failed grab is shown as such";
}

TEST_F(CaptureSessionTest, APageThatShowsItsTitleBeforeItsDocumentIsTakenOnceItIsThere) {
    // The fake reports the page as not ready for its first three reads. The session must keep
    // asking, and the fourth read succeeds, making four reads in all.
    pages->readsBeforeReady[41] = 3;
    pressInFront(kFirefoxWindow, kBackQuote);
    using Links = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(savedLinks(), (Links{{QStringLiteral("Example Domain"), QStringLiteral("https://example.org/")}}));
    EXPECT_EQ(pages->reads.size(), 4U);
}

TEST_F(CaptureSessionTest, APageThatStaysWithoutATitleIsKeptUnderTheWindowsTitle) {
    // The page's title is empty and the session gets no patience to wait for one. The bookmark
    // then takes the window's title, while the address still comes from the page.
    pages->pages[41].title.clear();
    session->grabs().setPagePatience(0ms);
    pressInFront(kFirefoxWindow, kBackQuote);
    using Links = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(savedLinks(), (Links{{windows->windows[kFirefoxWindow].title, QStringLiteral("https://example.org/")}}));
}

TEST_F(CaptureSessionTest, APageThatIsNeverReadyIsAFailedGrabAndNothingIsKept) {
    // A count of the largest int keeps the page never ready. With 300 ms of patience, the session
    // reads at least twice and then gives up without adding any item.
    pages->readsBeforeReady[41] = std::numeric_limits<int>::max();
    session->grabs().setPagePatience(300ms);
    pressInFront(kFirefoxWindow, kBackQuote);
    EXPECT_TRUE(savedLinks().empty());
    EXPECT_EQ(document.tree().itemCount(), 0) << "no bookmark without an address, not even unsaved";
    EXPECT_GE(pages->reads.size(), 2U) << "asked again before giving up";
    EXPECT_TRUE(session->feedbackShowing());
    EXPECT_TRUE(messages.shown.empty()) << "accessibility works: no hint";
}

TEST_F(CaptureSessionTest, AChromiumWindowWithoutAccessibilityKeepsNothingAndGivesOneHint) {
    // The fake reader holds no page for pid 42, the Chromium process, and with zero patience there
    // is no waiting. The second press checks that the accessibility hint is not repeated.
    session->grabs().setPagePatience(0ms);
    pressInFront(kChromiumWindow, kBackQuote);
    pressInFront(kChromiumWindow, kBackQuote);
    EXPECT_TRUE(savedLinks().empty()) << "the window's title alone is no bookmark";
    EXPECT_EQ(document.tree().itemCount(), 0);
    ASSERT_EQ(messages.shown.size(), 1U) << "the hint is given once";
    EXPECT_EQ(messages.shown[0].text, context->text(foundation::Text::MessageChromiumAccessibility));
}

TEST_F(CaptureSessionTest, ThePanelKeyTogglesThePanelAndAHotKeyEditTakesEveryKey) {
    // Ctrl+Z alone belongs to the editor. Only Ctrl+Alt+Z, the panel key, hides the panel and then
    // shows it again.
    frame->showPanel();
    pressInFront(kEditorWindow, kZ); // Ctrl+Z is undo in the editor, not the panel's key
    EXPECT_TRUE(frame->isVisible());
    pressInFront(kEditorWindow, kZ, true, true);
    EXPECT_FALSE(frame->isVisible());
    pressInFront(kEditorWindow, kZ, true, true);
    EXPECT_TRUE(frame->isVisible());

    std::vector<std::uint32_t> captured;
    // While a key capture is set, every key goes to the callback, including the grab key and a
    // lone Ctrl, and no grab is started.
    session->setKeyCapture([&](std::uint32_t key, bool, bool, bool) { captured.push_back(key); });
    pressInFront(kFirefoxWindow, kBackQuote);
    pressInFront(kFirefoxWindow, kControl);
    EXPECT_EQ(captured, (std::vector<std::uint32_t>{kBackQuote, kControl}));
    EXPECT_TRUE(savedLinks().empty()) << "while an edit takes the keys, nothing is grabbed";
}

TEST_F(CaptureSessionTest, ADoubleClickOnTheFloatWindowGrabsTheWindowTheUserWorkedIn) {
    // The program is first marked as inactive, so that the pointer coming over the float window is
    // taken as coming from another program.
    session->applicationActivated(false); // the user works in another program
    session->setFloatWindowVisible(true);
    capture::CFloatWnd* floatWindow = session->floatWindow();
    ASSERT_NE(floatWindow, nullptr);
    windows->active = kFirefoxWindow;
    session->pointerCameOver(true); // the pointer came over the float window from the browser
    EXPECT_EQ(session->rememberedWindow(), kFirefoxWindow);
    windows->active = 0; // the click may take the focus away from the browser
    // The double click lands at (20, 20), the centre of the 40 by 40 float window. With no active
    // window, only the remembered Firefox window can be grabbed.
    QTest::mouseDClick(floatWindow, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCoreApplication::processEvents();
    ASSERT_TRUE(test::waitUntil([this] { return !session->grabs().busy(); }, 30s));
    EXPECT_EQ(savedLinks().size(), 1U);
}

TEST_F(CaptureSessionTest, DroppedLinksAndFilesEachGoTheirWay) {
    windows->active = kFirefoxWindow; // the drag started in the browser
    capture::DropInfo link;
    link.kind = capture::DropInfo::Kind::Link;
    link.url = QStringLiteral("https://example.org/dropped");
    link.text = QStringLiteral("Dropped page");
    // A dropped link goes straight into the tree without reading any page. processEvents lets
    // queued work, including the save, run before the file is read.
    session->drop(link);
    QCoreApplication::processEvents();
    using Links = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(savedLinks(), (Links{{QStringLiteral("Dropped page"), QStringLiteral("https://example.org/dropped")}}));
    EXPECT_TRUE(pages->reads.empty()) << "a dropped link carries its own address and title";

    capture::DropInfo other;
    other.kind = capture::DropInfo::Kind::File;
    // writeFile returns the new file's path, which a file drop carries in its text field.
    other.text = home.writeFile(QStringLiteral("notes.txt"), "text");
    session->drop(other);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1U) << "another file is refused visibly";
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(document.path(), database) << "the open database stays open";

    capture::DropInfo shortcut;
    shortcut.kind = capture::DropInfo::Kind::File;
    // An Internet shortcut file with CRLF line endings. The address on its URL line is what must
    // turn up in the tree.
    shortcut.text =
        home.writeFile(QStringLiteral("Release notes.url"), "[InternetShortcut]\r\nURL=https://example.org/notes\r\n");
    session->drop(shortcut);
    QCoreApplication::processEvents();
    EXPECT_NE(document.tree().findByAddress(QStringLiteral("https://example.org/notes")), nullptr)
        << "a dropped Internet shortcut is imported";

    // An empty database is saved under a second name, and dropping it makes the frame switch to
    // that file.
    store::BookmarkDocument another;
    const QString otherPath = home.path(QStringLiteral("other.mvd"));
    ASSERT_TRUE(another.saveAs(otherPath).ok());
    capture::DropInfo anotherDatabase;
    anotherDatabase.kind = capture::DropInfo::Kind::File;
    anotherDatabase.text = otherPath;
    session->drop(anotherDatabase);
    QCoreApplication::processEvents();
    EXPECT_EQ(document.path(), otherPath) << "a dropped database is opened";
}

TEST_F(CaptureSessionTest, ATrayClickShowsThePanelUnlessAQuestionWaits) {
    frame->hidePanel();
    session->tray().activate(QSystemTrayIcon::Context); // the right button opens the menu only
    EXPECT_FALSE(frame->isVisible());
    // A left click (Trigger) shows the hidden panel.
    session->tray().activate(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(frame->isVisible());

    frame->hidePanel();
    // A modal dialog that is shown but lowered stands for a question still waiting for an answer.
    // The tray must leave it as the active modal widget instead of bringing up the panel.
    QDialog question;
    question.setModal(true);
    question.show();
    question.lower();
    session->tray().activate(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(frame->isVisible()) << "the waiting question keeps the program";
    EXPECT_EQ(QApplication::activeModalWidget(), &question);
}

// The panel as the user handles it, one look of the docking controller after each step.
class DockingTest : public testing::Test {
protected:
    // The panel is a tool window placed away from every edge. The focus probe reads the fixture's
    // focused flag, so a test decides whether the program holds the keyboard focus.
    DockingTest() {
        panel.setGeometry(300, 200, 250, 500);
        panel.show();
        docking.setFocusProbe([this] { return focused; });
        docking.attach();
    }

    // The pointer goes to `where` (in or out of the panel) and the controller takes a look.
    void pointerAt(const QPoint& where) {
        // watchTick is called by hand after each pointer move, so every step of a test is exactly
        // one look by the controller.
        QCursor::setPos(where);
        docking.watchTick();
    }
    QPoint inside() const { return panel.frameGeometry().center(); }
    static QPoint outside() { return {900, 700}; }
    // Only the position changes and the size stays the same, which the controller takes as a drag.
    // The first test's setGeometry changes the size instead, which is a resize.
    void dragTo(const QPoint& topLeft) {
        panel.move(topLeft);
        pointerAt(inside());
    }

    QWidget panel{nullptr, Qt::Tool};
    std::vector<capture::DockingController::Sound> sounds;
    // Records every sound the controller plays, so a test can check the order of sliding out and
    // sliding in.
    capture::DockingController docking{panel,
                                       [this](capture::DockingController::Sound sound) { sounds.push_back(sound); }};
    bool focused = false;
};

TEST_F(DockingTest, APanelDocksOnlyAtAnEdgeItWasDraggedToOnceTheUserIsDoneWithIt) {
    pointerAt(outside());
    EXPECT_FALSE(docking.isDocked()) << "away from the edges";

    // Made taller until it touches the top: a resize, not a drag.
    panel.setGeometry(300, 0, 250, 700);
    pointerAt(inside());
    pointerAt(outside());
    EXPECT_FALSE(docking.isDocked()) << "a resize that reaches an edge docks nothing";

    // The panel goes back to the middle and is then dragged to the top edge. Docking still waits
    // until the pointer has left and the program no longer has the focus.
    panel.setGeometry(300, 200, 250, 500);
    pointerAt(outside());
    dragTo({300, 0});
    focused = true; // the user clicked into the panel and types
    pointerAt(outside());
    EXPECT_FALSE(docking.isDocked()) << "never while the program has the keyboard focus";
    focused = false; // the user went to another program
    pointerAt(outside());
    EXPECT_EQ(docking.side(), capture::DockSide::Top);
}

TEST_F(DockingTest, APanelShownOnPurposeStaysUntilThePointerWasOverItAndLeft) {
    dragTo({300, 0});
    pointerAt(outside());
    ASSERT_TRUE(docking.isDocked());
    // Slides are stepped by hand for at most ten ticks, stopping once the controller reports it is
    // no longer sliding.
    for (int tick = 0; tick < 10 && docking.isSliding(); ++tick) {
        docking.slideOutTick();
    }

    docking.shown(); // the tray, the hot key, the float window or a second start
    for (int tick = 0; tick < 10 && docking.isSliding(); ++tick) {
        docking.slideInTick();
    }
    EXPECT_TRUE(panel.isVisible());
    // For twenty looks the pointer stays outside, and a panel shown on purpose must stay undocked
    // throughout.
    for (int tick = 0; tick < 20; ++tick) {
        pointerAt(outside());
    }
    EXPECT_FALSE(docking.isDocked()) << "the pointer never came over it";
    EXPECT_TRUE(docking.dockedGeometry().has_value()) << "shown at its edge, it comes back docked";
    pointerAt(inside());
    pointerAt(outside());
    EXPECT_TRUE(docking.isDocked());
    // The docked geometry is the frame at the top edge, moved by the offset between the widget's
    // geometry and its frame to give widget coordinates.
    EXPECT_EQ(docking.dockedGeometry(),
              QRect(300, 0, 250, 500).translated(panel.geometry().topLeft() - panel.frameGeometry().topLeft()));
}

TEST(DockingStrip, ADockedPanelGivesWayToAStripAndComesBackFlush) {
    QWidget panel(nullptr, Qt::Tool);
    panel.setGeometry(300, 0, 250, 500);
    panel.show();
    std::vector<capture::DockingController::Sound> sounds;
    capture::DockingController docking(panel,
                                       [&](capture::DockingController::Sound sound) { sounds.push_back(sound); });
    docking.attach(true); // docked at the last exit
    docking.watchTick();  // the window manager has framed it
    ASSERT_EQ(docking.side(), capture::DockSide::Top);
    for (int tick = 0; tick < 10 && docking.isSliding(); ++tick) {
        docking.slideOutTick();
    }
    EXPECT_FALSE(panel.isVisible());
    ASSERT_NE(docking.strip(), nullptr);
    EXPECT_TRUE(docking.strip()->isVisible());
    // While the panel is hidden, a strip two pixels high runs along its frame's width at the top
    // of the screen for the pointer to touch.
    EXPECT_EQ(docking.strip()->geometry(), QRect(panel.frameGeometry().left(), 0, panel.frameGeometry().width(), 2));

    docking.slideIn(); // the pointer touched the strip
    EXPECT_FALSE(docking.strip()->isVisible());
    EXPECT_TRUE(panel.isVisible());
    for (int tick = 0; tick < 10 && docking.isSliding(); ++tick) {
        docking.slideInTick();
    }
    // After sliding back in, the frame's top is flush at 0, and the shown panel no longer counts
    // as docked.
    EXPECT_EQ(panel.frameGeometry().top(), 0);
    EXPECT_FALSE(docking.isDocked());
    using Sound = capture::DockingController::Sound;
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::SlidingOut, Sound::SlidingIn}));
}

TEST(FloatPictures, TheWindowIsShapedToTheRibbonInEveryState) {
    // Each of the four states (no feedback and the three grab outcomes) must give a 40 by 40
    // picture whose mask keeps the middle of the ribbon and leaves out the corners.
    for (const std::optional<capture::GrabFeedback> feedback :
         {std::optional<capture::GrabFeedback>(), std::optional(capture::GrabFeedback::Added),
          std::optional(capture::GrabFeedback::AlreadyPresent), std::optional(capture::GrabFeedback::Failed)}) {
        const QPixmap picture = capture::floatPicture(feedback);
        ASSERT_EQ(picture.size(), QSize(40, 40));
        const QRegion shape(capture::pictureMask(picture));
        EXPECT_TRUE(shape.contains(QPoint(20, 12))) << "the ribbon takes clicks and shows";
        EXPECT_TRUE(shape.contains(QPoint(20, 24)));
        EXPECT_FALSE(shape.contains(QPoint(1, 1))) << "the corners show what lies below";
        EXPECT_FALSE(shape.contains(QPoint(38, 38)));
        EXPECT_NE(picture.toImage().pixelColor(20, 24), QColor(Qt::magenta));
    }
}

} // namespace
