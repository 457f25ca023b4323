/*
 * Tests two helpers without any windows: turning the data of a drag from a browser or file manager
 * into a DropInfo, and the docking geometry that picks the screen edge a panel's frame lies
 * against and where it slides. The drop cases build QMimeData in the formats each source offers
 * and compare the whole parsed result. The geometry cases use a 1280 by 800 screen and fixed
 * frames, so each expected side or position can be worked out from the numbers.
 */
#include "capture/DockGeometry.h"
#include "capture/DropInfo.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

using namespace mv;
using capture::DockGeometry;
using capture::DockSide;
using capture::DropInfo;

namespace {

// Gives the raw UTF-16 code units of the text in host byte order, two bytes per unit, which is how
// the text/x-moz-url format is filled below.
QByteArray utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The data of a link dragged out of Firefox: every format it offers.
std::unique_ptr<QMimeData> firefoxLink(const QString& address, const QString& title) {
    auto data = std::make_unique<QMimeData>();
    // Every format carries the same link. Where a title is present it follows the address after a
    // newline.
    data->setData(QStringLiteral("text/x-moz-url"), utf16(address + QLatin1Char('\n') + title));
    data->setData(QStringLiteral("_NETSCAPE_URL"), (address + QLatin1Char('\n') + title).toUtf8());
    data->setUrls({QUrl(address)});
    data->setHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(address, title.toHtmlEscaped()));
    data->setText(address);
    return data;
}

// Chromium offers the address as a URI list and the title only inside an HTML anchor.
std::unique_ptr<QMimeData> chromiumLink(const QString& address, const QString& titleHtml) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl(address)});
    data->setHtml(QStringLiteral("<meta charset='utf-8'><a href=\"%1\">%2</a>").arg(address, titleHtml));
    data->setText(address);
    return data;
}

TEST(Drops, EachBrowsersLinkFormatGivesAddressAndTitle) {
    struct Case {
        const char* name;
        std::unique_ptr<QMimeData> data;
        DropInfo expected;
    };
    const QString debian = QStringLiteral("https://www.debian.org/");
    std::vector<Case> cases;
    // The expected DropInfo fields are kind, text (the title), url and a last field left at 0.
    cases.push_back({"firefox",
                     firefoxLink(debian, QStringLiteral("Debian — The universal OS")),
                     {DropInfo::Kind::Link, QStringLiteral("Debian — The universal OS"), debian, 0}});
    // The title is the anchor's text with its tags removed and its entities decoded, so
    // "<b>Debian</b> &amp; friends" becomes "Debian & friends".
    cases.push_back({"chromium",
                     chromiumLink(debian, QStringLiteral("<b>Debian</b> &amp; friends")),
                     {DropInfo::Kind::Link, QStringLiteral("Debian & friends"), debian, 0}});
    // If the anchor has no text, the address also serves as the title.
    cases.push_back({"address only", chromiumLink(debian, QString()), {DropInfo::Kind::Link, debian, debian, 0}});
    auto netscape = std::make_unique<QMimeData>();
    netscape->setData(QStringLiteral("_NETSCAPE_URL"), "https://example.org/\nExample");
    cases.push_back({"netscape",
                     std::move(netscape),
                     {DropInfo::Kind::Link, QStringLiteral("Example"), QStringLiteral("https://example.org/"), 0}});
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("  some words  "));
    // Plain text is trimmed of its surrounding spaces and carries no address.
    cases.push_back({"plain text", std::move(text), {DropInfo::Kind::Text, QStringLiteral("some words"), {}, 0}});
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/home/me/Site.url")),
                    QUrl::fromLocalFile(QStringLiteral("/home/me/other.mvd"))});
    // When several files are dropped, only the first one's local path is taken.
    cases.push_back(
        {"files: the first", std::move(files), {DropInfo::Kind::File, QStringLiteral("/home/me/Site.url"), {}, 0}});
    for (const Case& c : cases) {
        ASSERT_TRUE(capture::acceptsDrop(*c.data)) << c.name;
        const std::optional<DropInfo> drop = capture::parseDrop(*c.data);
        ASSERT_TRUE(drop.has_value()) << c.name;
        EXPECT_EQ(*drop, c.expected) << c.name;
    }
}

TEST(Drops, NothingUsableIsRefusedAndLongTextsAreCut) {
    QMimeData empty;
    EXPECT_FALSE(capture::acceptsDrop(empty));
    EXPECT_FALSE(capture::parseDrop(empty).has_value());
    QMimeData blank;
    blank.setText(QStringLiteral("   "));
    EXPECT_FALSE(capture::parseDrop(blank).has_value());

    // The 420-character address (20 plus 400) and the 300-character title both come out cut to 255
    // characters.
    const QString longAddress = QStringLiteral("https://example.org/") + QString(400, QLatin1Char('a'));
    const auto data = firefoxLink(longAddress, QString(300, QLatin1Char('t')));
    const std::optional<DropInfo> drop = capture::parseDrop(*data);
    ASSERT_TRUE(drop.has_value());
    EXPECT_EQ(drop->url.size(), 255);
    EXPECT_EQ(drop->text.size(), 255);
}

TEST(Docking, ThePanelDocksAtTheEdgeItLiesAgainst) {
    const QSize screen(1280, 800);
    struct Case {
        QRect frame;
        DockSide side;
    };
    // On this screen, x 2 docks left but x 3 does not, and a frame at x 1025 and width 253 ends 2
    // pixels short of 1280 and docks right. Height 150 docks at the bottom at y 600 but not at y
    // 599. A frame wider than the screen docks nowhere, and one partly off the left side at y 2
    // counts as left.
    const std::vector<Case> cases{
        {{2, 100, 253, 520}, DockSide::Left},     {{3, 100, 253, 520}, DockSide::None},
        {{1025, 100, 253, 520}, DockSide::Right}, {{500, 2, 253, 520}, DockSide::Top},
        {{500, 280, 253, 520}, DockSide::Bottom}, {{500, 600, 253, 150}, DockSide::Bottom},
        {{500, 599, 253, 150}, DockSide::None},   {{0, 0, 1300, 520}, DockSide::None},
        {{-100, 2, 253, 520}, DockSide::Left},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DockGeometry::sideOf(c.frame, screen), c.side) << c.frame.x() << "," << c.frame.y();
    }
    // At x -400 the right edge is at -147, so no part of the frame is on screen. At x -200, 53
    // pixels are still on screen.
    EXPECT_TRUE(DockGeometry::isOffScreen({-400, 100, 253, 520}, screen));
    EXPECT_FALSE(DockGeometry::isOffScreen({-200, 100, 253, 520}, screen));
}

TEST(Docking, SlidesLeaveTwoPixelsAndComeBackFlush) {
    const QSize screen(1280, 800);
    const QRect frame(500, 2, 253, 520);
    // Hiding at the top moves the frame up by its whole height of 520, from y 2 to -518.
    const QPoint hidden = DockGeometry::hiddenPosition(frame, DockSide::Top, screen);
    EXPECT_EQ(hidden, QPoint(500, 2 - 520));
    std::vector<int> path;
    // The loop records each position before stepping toward the hidden one and stops on reaching
    // it, so -518 itself is never recorded.
    for (QPoint at = frame.topLeft(); at != hidden; at = DockGeometry::step(at, hidden)) {
        path.push_back(at.y());
    }
    EXPECT_EQ(path, (std::vector<int>{2, -158, -318, -478})) << "160 pixels a tick, the last one shorter";
    // Shown again, the frame comes back to y 0, flush with the edge, and not to its old y of 2.
    EXPECT_EQ(DockGeometry::shownPosition(QRect(hidden, frame.size()), DockSide::Top, screen), QPoint(500, 0));
    // Hidden at the right, x 1278 leaves 2 pixels of the frame on the 1280-pixel screen. Shown, x
    // 1027 is 1280 minus the width of 253.
    EXPECT_EQ(DockGeometry::hiddenPosition({1027, 10, 253, 520}, DockSide::Right, screen), QPoint(1278, 10));
    EXPECT_EQ(DockGeometry::shownPosition({1278, 10, 253, 520}, DockSide::Right, screen), QPoint(1027, 10));
    // At the left, -251 is 2 minus 253, and at the bottom, 798 is 800 minus 2. In each case two
    // pixels stay visible.
    EXPECT_EQ(DockGeometry::hiddenPosition({0, 10, 253, 520}, DockSide::Left, screen), QPoint(-251, 10));
    EXPECT_EQ(DockGeometry::hiddenPosition({9, 300, 253, 520}, DockSide::Bottom, screen), QPoint(9, 798));
}

} // namespace
