#pragma once

#include "panel/TreeMouseMap.h"

#include <QtGlobal>

#include <vector>

namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::panel {

class TreeExpansion;
class TreeSelection;

// Where dragged items would go if the button came up now.
enum class DropMode { None, InsertBefore, InsertInto, NoDrop };

// A drag that starts this soon after the press was a quick click that slipped; it moves nothing.
inline constexpr qint64 kDragDelayMs = 80;
// Further pointer moves over one folder before it opens by itself.
inline constexpr int kHoverMovesBeforeExpanding = 4;

bool dragMayStart(qint64 pressTime, qint64 dragTime);

// No-drop on the dragged item, inside its subtree and on marked items; otherwise before the item
// when the pointer is over its icon, indent or expand button, and into it elsewhere on its row.
DropMode dropModeFor(const store::BookmarkItem* target, TreeHitRegion region, const store::BookmarkItem* dragged);

// Counts pointer moves over one item; says when the item should open.
class HoverExpansion {
public:
    bool moveOver(const store::BookmarkItem* item);
    void reset();

private:
    const store::BookmarkItem* item_ = nullptr;
    int count_ = 0;
};

// What a drop moves, worked out before anything moves.
struct DropPlan {
    store::BookmarkItem* parent = nullptr;   // none: nothing moves
    store::BookmarkItem* before = nullptr;   // none: at the end of the parent's children
    std::vector<store::BookmarkItem*> items; // in display order
    bool into = false;

    // True when one of the items may not go below the parent for the nesting limit.
    bool nestsTooDeep() const;
};

// `marked` in display order. Several marked items all go, except those whose subtree holds the
// new parent and those that go anyway below a marked ancestor; a single one is the dragged item.
DropPlan planDrop(const store::BookmarkItem* dragged, store::BookmarkItem* target, DropMode mode,
                  const std::vector<store::BookmarkItem*>& marked);

// Moves as planned in one document command, so that a drop is never half done: before an item
// they arrive in reverse display order (each goes to the same place), into a folder in display
// order. The moved branches open, a folder dropped into opens whole, and the first moved item
// gets the focus (the new parent when nothing could move); moved items keep their marks. False
// when nothing moved.
bool performDrop(store::BookmarkDocument& document, TreeSelection& selection, TreeExpansion& expansion,
                 const DropPlan& plan);

} // namespace mv::panel
