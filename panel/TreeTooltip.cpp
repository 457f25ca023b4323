/*
 * Builds the tooltip text for a tree item. No item or the root gets the visit and edit hints. An
 * item with children gets its title and a descendant count. Any other item gets its record's
 * title, address and, when `showLogin` is set, its login name and password. The result is finally
 * cut to kTreeTooltipLength characters.
 */
#include "panel/TreeTooltip.h"

#include "store/TreeWalk.h"

namespace mv::panel {

using store::BookmarkItem;

namespace {

constexpr int kRoomBesideSecret = 30;
constexpr int kRoomAlone = 40;
constexpr QLatin1String kEllipsis("...");

int descendantCount(const BookmarkItem* item) {
    // Counts the calls of walkTree's first callback from item; the second callback is ignored.
    int count = 0;
    store::walkTree(
        item, [&count](const BookmarkItem*, int) { ++count; }, [](const BookmarkItem*, int) {});
    return count;
}

QString cut(const QString& text, int room, bool atRoom) {
    // A 30-character title with room 30 becomes 27 characters plus "...", while a 30-character
    // address with room 30 stays whole.
    const bool tooLong = atRoom ? text.size() >= room : text.size() > room;
    return tooLong ? text.left(room - kEllipsis.size()) + kEllipsis : text;
}

QString linkText(const store::BookmarkRecord& record, bool showLogin) {
    const QString title = store::slotText(record.title);
    const QString address = store::slotText(record.address);
    const QString login = store::slotText(record.loginName);
    const QString password = store::slotText(record.password);
    // The title gets room 30 when a login name exists and 40 otherwise; the address does the same
    // with the password.
    const int titleRoom = login.isEmpty() ? kRoomAlone : kRoomBesideSecret;
    const int addressRoom = password.isEmpty() ? kRoomAlone : kRoomBesideSecret;
    // A title is cut already at its room, an address only beyond it.
    QString text = cut(title, titleRoom, true) + QLatin1Char('\n') + cut(address, addressRoom, false);
    if (showLogin && !login.isEmpty()) {
        text += QStringLiteral("\n\n") + login;
    }
    if (showLogin && !password.isEmpty()) {
        text += QLatin1Char('\n') + password;
    }
    return text;
}

} // namespace

QString treeTooltip(const BookmarkItem* item, const TreeTooltipTexts& texts, bool showLogin) {
    QString text;
    if (item == nullptr || item->isRoot()) {
        text = texts.visit + QStringLiteral("\n\n") + texts.edit;
    } else if (item->childCount() > 0) {
        text = item->title() + QStringLiteral("\n\n") + texts.itemsCount + QLatin1Char(' ') +
               QString::number(descendantCount(item));
    } else {
        text = linkText(*item->record(), showLogin);
    }
    // This last cut is plain, with no ellipsis, so a long login name or password can be cut off
    // mid-text.
    return text.left(kTreeTooltipLength);
}

} // namespace mv::panel
