/*
 * Decides drops without touching widgets: whether a drag may start, the mode a point over a row
 * gives, when a lingering pointer opens a folder, and what a drop moves. planDrop turns the
 * dragged item, target, mode and marks into a DropPlan without changing anything; performDrop then
 * carries it out in one document call and afterwards opens branches and moves the focus.
 */
#include "panel/TreeDropRules.h"

#include "panel/TreeExpansion.h"
#include "panel/TreeSelection.h"
#include "store/BookmarkDocument.h"

#include <algorithm>
#include <unordered_set>

namespace mv::panel {

using store::BookmarkItem;

bool dragMayStart(qint64 pressTime, qint64 dragTime) {
    // Exactly the delay already counts: pressed at 1000, dragged at 1080 gives 80 and a drag.
    return dragTime - pressTime >= kDragDelayMs;
}

DropMode dropModeFor(const BookmarkItem* target, TreeHitRegion region, const BookmarkItem* dragged) {
    // A marked target is refused because it moves along with the drag.
    if (target == nullptr || dragged == nullptr || dragged->contains(target) || target->isMarked()) {
        return DropMode::NoDrop;
    }
    switch (region) {
    case TreeHitRegion::Icon:
    case TreeHitRegion::Indent:
    case TreeHitRegion::Button:
        return DropMode::InsertBefore;
    case TreeHitRegion::Label:
    case TreeHitRegion::Right:
        return DropMode::InsertInto;
    case TreeHitRegion::Nowhere:
        break;
    }
    return DropMode::NoDrop;
}

bool HoverExpansion::moveOver(const BookmarkItem* item) {
    // The first move over a new item only starts counting. Each further move adds one, and the
    // fifth further move (count 5 > 4) says open and restarts the count.
    if (item != item_) {
        item_ = item;
        count_ = 0;
        return false;
    }
    if (++count_ > kHoverMovesBeforeExpanding) {
        count_ = 0;
        return true;
    }
    return false;
}

void HoverExpansion::reset() {
    item_ = nullptr;
    count_ = 0;
}

bool DropPlan::nestsTooDeep() const {
    // Without a parent nothing moves, so nothing can nest; otherwise one offending item is enough.
    return parent != nullptr && std::any_of(items.begin(), items.end(), [this](const BookmarkItem* item) {
               return store::BookmarkTree::movesTooDeep(item, parent);
           });
}

DropPlan planDrop(const BookmarkItem* dragged, BookmarkItem* target, DropMode mode,
                  const std::vector<BookmarkItem*>& marked) {
    DropPlan plan;
    // The same refusals as dropModeFor; an empty plan, whose parent is null, moves nothing.
    if (target == nullptr || dragged == nullptr || dragged->contains(target) || target->isMarked()) {
        return plan;
    }
    if (mode == DropMode::InsertBefore) {
        // Before the target: among the target's siblings, in front of it.
        plan.parent = target->parent();
        plan.before = target;
    } else if (mode == DropMode::InsertInto) {
        // Into the target: before stays null, so the items go at the end of its children.
        plan.parent = target;
        plan.into = true;
    } else {
        return plan;
    }
    // With fewer than two marks only the dragged item moves.
    if (marked.size() < 2) {
        plan.items.push_back(const_cast<BookmarkItem*>(dragged));
        return plan;
    }
    std::unordered_set<const BookmarkItem*> moving;
    // Marks come in display order, so a marked ancestor is already in the set when its descendants
    // are checked: with folder A and its child B both marked, only A is listed and B goes along
    // inside it.
    const auto goesWithAncestor = [&moving](const BookmarkItem* item) {
        for (const BookmarkItem* up = item->parent(); up != nullptr; up = up->parent()) {
            if (moving.count(up) != 0) {
                return true;
            }
        }
        return false;
    };
    for (BookmarkItem* item : marked) {
        // A folder never goes into itself; the others still move.
        if (item->contains(plan.parent) || goesWithAncestor(item)) {
            continue;
        }
        moving.insert(item);
        plan.items.push_back(item);
    }
    return plan;
}

bool performDrop(store::BookmarkDocument& document, TreeSelection& selection, TreeExpansion& expansion,
                 const DropPlan& plan) {
    if (plan.parent == nullptr) {
        return false;
    }
    bool moved = false;
    if (!plan.items.empty()) {
        std::vector<BookmarkItem*> order = plan.items;
        // Only the copy handed to moveItems is reversed; plan.items stays in display order, so the
        // focus below goes to the first displayed item.
        if (!plan.into) {
            std::reverse(order.begin(), order.end());
        }
        moved = document.moveItems(order, plan.parent, plan.before);
    }
    if (moved) {
        for (BookmarkItem* item : plan.items) {
            expansion.expandSubtree(item);
        }
        if (plan.into) {
            expansion.expandSubtree(plan.parent);
        }
    }
    // When nothing moved, the focus goes to the parent instead; the root is never shown or focused
    // this way.
    BookmarkItem* focus = moved ? plan.items.front() : plan.parent;
    if (focus != nullptr && !focus->isRoot()) {
        expansion.ensureShown(focus);
        selection.focusAndMark(focus);
    }
    return moved;
}

} // namespace mv::panel
