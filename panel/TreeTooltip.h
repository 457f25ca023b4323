#pragma once

#include <QString>

namespace mv::store {
class BookmarkItem;
}

namespace mv::panel {

// The localised words a tree tooltip is made of.
struct TreeTooltipTexts {
    QString visit;      // "Visit ( double-click or Enter )"
    QString edit;       // "Edit ( double-click + Ctrl or Enter + Ctrl )"
    QString itemsCount; // "Items count:"
};

inline constexpr int kTreeTooltipLength = 80;

// The tooltip over an item's label; over the rest of the tree (`item` none) the hint for visiting
// and editing. A link shows its title and address, cut so that the login name and password fit
// when they are shown; those appear only with `showLogin` (the option "Display tip pwd").
QString treeTooltip(const store::BookmarkItem* item, const TreeTooltipTexts& texts, bool showLogin);

} // namespace mv::panel
