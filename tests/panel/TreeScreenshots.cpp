// Takes the screenshots of the bookmark tree in docs/screenshots/ from the real widget on an X
// server (scripts/window-screenshots runs it): MARKVAULT_SCREENSHOTS names the folder, and the
// language is the system's (LANG), e.g.
//   MARKVAULT_SCREENSHOTS=docs/screenshots with-desktop build/bin/widget_screenshots --gtest_filter='TreeScreenshots.*'
#include "foundation/LocalisedText.h"
#include "panel/CMultiTree.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeContextMenu.h"
#include "panel/TreeItemDelegate.h"
#include "panel/TreeWidgetSupport.h"
#include "store/Fingerprint.h"
#include "support/MutableTree.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

using namespace mv;
using panel::TreeHitRegion;

namespace {

// One outline entry: depth 0 is top-level, with a title for each language. The browser flag picks
// the test browser path for links.
struct Entry {
    int depth;
    const char16_t* english;
    const char16_t* chinese;
    const char* address; // none for a folder
    bool firefox;
};

// A depth-1 entry goes under the nearest depth-0 entry above it. Entries without an address become
// folders.
const Entry kEntries[] = {
    {0, u"Work", u"工作", nullptr, false},
    {1, u"Qt documentation", u"Qt 文档", "https://doc.qt.io/", true},
    {1, u"Debian packages", u"Debian 软件包", "https://packages.debian.org/", false},
    {1, u"CMake reference", u"CMake 参考手册", "https://cmake.org/cmake/help/latest/", true},
    {0, u"News", u"新闻", nullptr, false},
    {1, u"LWN.net", u"LWN 周刊", "https://lwn.net/", false},
    {1, u"Hacker News", u"黑客新闻", "https://news.ycombinator.com/", true},
    {1, u"The weather tomorrow", u"明天的天气", "https://weather.example/", false},
    {0, u"Reading list", u"稍后阅读", nullptr, false},
    {1, u"A long article about trees", u"一篇关于树的长文", "https://example.org/trees", false},
    {0, u"Recipes", u"菜谱", nullptr, false},
    {1, u"Dumplings", u"饺子", "https://example.org/dumplings", false},
    {0, u"Wikipedia", u"维基百科", "https://www.wikipedia.org/", true},
    {0, u"Local library", u"本地图书馆", "https://library.example/", false},
};

class TreeScreenshots : public test::PanelTest {
protected:
    // An empty folder name makes the test skip.
    TreeScreenshots() : folder(qEnvironmentVariable("MARKVAULT_SCREENSHOTS")) {}

    // Builds the outline from kEntries, opens the first two folders and shows the tree alone in a
    // 300 by 360 window.
    void build() {
        const bool chinese = foundation::chineseDefaults();
        std::vector<store::BookmarkItem*> parents{document.tree().root()};
        for (const Entry& entry : kEntries) {
            // Cutting the parent stack to depth + 1 leaves the parent at its back. After "Qt
            // documentation" the stack is root, Work, Qt documentation; a depth-1 entry cuts it to
            // root, Work.
            parents.resize(static_cast<std::size_t>(entry.depth) + 1);
            store::NewItem wanted{QString::fromUtf16(chinese ? entry.chinese : entry.english)};
            if (entry.address != nullptr) {
                wanted.address = QString::fromLatin1(entry.address);
                wanted.fingerprint = store::computeFingerprint(wanted.address);
                wanted.browserPath = entry.firefox ? test::kFirefoxPath : QString();
            } else {
                wanted.imageOverride = store::kFolderImage;
            }
            // Each created item is pushed so that a deeper entry after it can use it as its
            // parent.
            parents.push_back(mv::test::mutableTree(document).createItem(wanted, parents.back()));
        }
        // Opens Work and News, the top-level rows 0 and 1.
        for (int row : {0, 1}) {
            mv::test::mutableTree(document).setExpanded(mv::test::mutableTree(document).root()->child(row), true);
        }
        window.setWindowTitle(QStringLiteral("Markvault Lite"));
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        tree = new panel::CMultiTree(document, *context, *icons, &window);
        layout->addWidget(tree);
        window.resize(300, 360);
        window.move(60, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        tree->setFocus();
        QTest::qWait(300);
    }

    // A negative child index returns the top-level item itself.
    store::BookmarkItem* row(int top, int child = -1) {
        store::BookmarkItem* item = document.tree().root()->child(top);
        return child < 0 ? item : item->child(child);
    }

    // Label and Icon give the centre of that part of the delegate's layout. Any other region gives
    // a point 6 pixels inside the viewport's right edge, at the row's vertical centre.
    QPoint at(store::BookmarkItem* item, TreeHitRegion region) {
        const QRect area = tree->visualRect(tree->indexOf(item));
        const auto parts = panel::TreeItemDelegate::layout(area, tree->fontMetrics(), item->title());
        return region == TreeHitRegion::Label  ? parts.label.center()
               : region == TreeHitRegion::Icon ? parts.icon.center()
                                               : QPoint(tree->viewport()->width() - 6, area.center().y());
    }

    // The screen around every window that shows.
    void shoot(const QString& name) {
        // Lets pending events run for 400 ms before the capture.
        QTest::qWait(400);
        QRect area;
        // The union of the frames of every visible top-level window, so open menus and submenus
        // are in the picture too.
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible()) {
                area = area.united(shown->frameGeometry());
            }
        }
        area.adjust(-8, -8, 8, 8);
        // The format is width x height + x + y, e.g. a 316 by 376 area at 52,52 gives
        // "316x376+52+52".
        const QString geometry =
            QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
        const QString language = foundation::chineseDefaults() ? QStringLiteral("zh") : QStringLiteral("en");
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), geometry,
                      QStringLiteral("%1/tree-%2-%3.png").arg(folder, name, language)});
        ASSERT_TRUE(import.waitForFinished(20000));
        EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    }

    QString folder;
    QWidget window;
    panel::CMultiTree* tree = nullptr;
};

TEST_F(TreeScreenshots, ForTheDocs) {
    if (folder.isEmpty() || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "takes the documentation's screenshots when MARKVAULT_SCREENSHOTS names a folder, on X11";
    }
    build();
    // An ASSERT inside build() only returns from build(), so the test checks for a fatal failure
    // here itself.
    if (HasFatalFailure()) {
        return; // no window to take pictures of
    }
    test::Pointer pointer(tree->viewport());

    // Marks of their own, independent of the focus, and a Ctrl rubber band adding to them.
    test::setState(mv::test::mutableTree(document), {"", "", ""});
    mv::test::mutableTree(document).setMarked(row(0, 1), true);
    mv::test::mutableTree(document).setMarked(row(4), true);
    tree->focusItem(row(1, 0));
    // The band starts right of "The weather tomorrow" and is drawn with Ctrl held, 230 pixels left
    // and up to just above "Hacker News". The shot is taken before release, so the band is
    // visible.
    const QPoint start = at(row(1, 2), TreeHitRegion::Right);
    pointer.press(start, Qt::LeftButton, Qt::ControlModifier);
    pointer.move(QPoint(start.x() - 230, at(row(1, 1), TreeHitRegion::Label).y() - 4), Qt::ControlModifier);
    shoot(QStringLiteral("band"));
    pointer.release(QPoint(start.x() - 230, at(row(1, 1), TreeHitRegion::Label).y() - 4), Qt::LeftButton,
                    Qt::ControlModifier);

    // The item menu with the browsers.
    const QPoint label = at(row(0, 2), TreeHitRegion::Label);
    // The screen pointer is moved to where the right click happens, so it appears at the menu's
    // corner in the shot.
    QCursor::setPos(tree->viewport()->mapToGlobal(label));
    pointer.click(label, Qt::RightButton);
    QMenu& menu = tree->findChild<panel::TreeContextMenu*>()->itemMenu();
    QTRY_VERIFY(menu.isVisible());
    // The one entry with a submenu: found by what it is, not by its place in the menu.
    const QList<QAction*> entries = menu.actions();
    const auto withSubmenu =
        std::find_if(entries.begin(), entries.end(), [](const QAction* action) { return action->menu() != nullptr; });
    ASSERT_NE(withSubmenu, entries.end());
    QAction* browsers = *withSubmenu;
    // Hovers the entry and makes it active so its submenu opens before the shot.
    QCursor::setPos(menu.mapToGlobal(menu.actionGeometry(browsers).center()));
    menu.setActiveAction(browsers);
    QTRY_VERIFY(browsers->menu()->isVisible());
    shoot(QStringLiteral("menu"));
    menu.hide();

    // Two marked items on their way into a folder.
    test::setState(mv::test::mutableTree(document), {"", "", ""});
    // Marks "Qt documentation" and "Local library" and focuses the second, which is then dragged
    // onto the label of "Reading list".
    mv::test::mutableTree(document).setMarked(row(0, 0), true);
    mv::test::mutableTree(document).setMarked(row(5), true);
    tree->focusItem(row(5));
    const QPoint from = at(row(5), TreeHitRegion::Label);
    const QPoint into = at(row(2), TreeHitRegion::Label);
    QCursor::setPos(tree->viewport()->mapToGlobal(from));
    pointer.press(from);
    pointer.wait(200);
    // Moves 20 pixels up before heading to the target; the shot is taken before release, while the
    // drag is still under way.
    pointer.move(from - QPoint(0, 20));
    QCursor::setPos(tree->viewport()->mapToGlobal(into));
    pointer.move(into);
    shoot(QStringLiteral("drag"));
    pointer.release(into);
}

} // namespace
