#pragma once

class QPainter;
class QPalette;
class QRect;

namespace mv::store {
class BookmarkItem;
}

namespace mv::panel {

// The dotted lines that join an item to its parent and siblings, and the expand button of an
// item with children, drawn in the area left of the item (one indentation step per level).
void paintTreeBranches(QPainter& painter, const QRect& area, const store::BookmarkItem& item, int indentation,
                       const QPalette& palette);

} // namespace mv::panel
