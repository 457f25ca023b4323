/*
 * Carries out tree commands on the document, then brings the view along. After a creation, move or
 * find, the item is expanded into view through TreeExpansion and gets the caret through
 * TreeSelection. A move is worked out as a target parent and the sibling to stand before. Refusals
 * caused by the nesting limit are passed to an optional hook.
 */
#include "panel/TreeCommands.h"

#include "panel/TreeExpansion.h"
#include "panel/TreeSelection.h"
#include "store/BookmarkDocument.h"
#include "store/TreeOperations.h"

namespace mv::panel {

using store::BookmarkItem;

namespace {

BookmarkItem* siblingAt(const BookmarkItem* item, int offset) {
    const int row = item->row() + offset;
    // An offset that leaves the parent's rows gives none; for example, +1 on the last child.
    return row >= 0 && row < item->parent()->childCount() ? item->parent()->child(row) : nullptr;
}

struct Place {
    BookmarkItem* parent = nullptr; // none: no room to go there
    const BookmarkItem* before = nullptr;
};

// Where one step in `direction` takes the item.
Place stepTarget(const BookmarkItem* item, TreeCommands::Move direction) {
    BookmarkItem* parent = item->parent();
    BookmarkItem* previous = siblingAt(item, -1);
    BookmarkItem* next = siblingAt(item, 1);
    switch (direction) {
    case TreeCommands::Move::Left:
        // Left puts the item among its grandparent's children, just after its parent; a top-level
        // item has no room to go left.
        return parent->isRoot() ? Place{} : Place{parent->parent(), siblingAt(parent, 1)};
    case TreeCommands::Move::Right:
        // Right makes the previous sibling the new parent; a first child has none, so the place is
        // empty and move refuses.
        return {previous, nullptr};
    case TreeCommands::Move::Up:
        // Up stands before the previous sibling; Down stands before the sibling after the next
        // one.
        return previous != nullptr ? Place{parent, previous} : Place{};
    case TreeCommands::Move::Down:
        return next != nullptr ? Place{parent, siblingAt(next, 1)} : Place{};
    }
    return {};
}

} // namespace

TreeCommands::TreeCommands(store::BookmarkDocument& document, TreeSelection& selection, TreeExpansion& expansion)
    : document_(document), selection_(selection), expansion_(expansion) {}

BookmarkItem* TreeCommands::newItem(bool asChild, bool folder) {
    const store::BookmarkTree& tree = document_.tree();
    BookmarkItem* focus = tree.currentItem();
    // Row -1 is passed for a child or when nothing has focus; otherwise it is the focus row + 1,
    // so a focus at row 2 puts the new item at row 3.
    BookmarkItem* parent = focus == nullptr ? tree.root() : asChild ? focus : focus->parent();
    const int row = focus == nullptr || asChild ? -1 : focus->row() + 1;
    store::NewItem item{folder ? QStringLiteral("New Folder") : QStringLiteral("New Item")};
    if (folder) {
        item.imageOverride = store::kFolderImage;
    }
    BookmarkItem* created = document_.createItem(item, parent, row);
    if (created != nullptr) {
        expansion_.ensureShown(created);
        selection_.moveCaret(created);
    } else if (store::BookmarkTree::isAtNestingLimit(parent)) {
        reportNestingLimit();
    }
    return created;
}

bool TreeCommands::deleteMarked() {
    const std::vector<BookmarkItem*> marked = selection_.marked();
    if (marked.empty()) {
        return false;
    }
    BookmarkItem* heir = nullptr;
    // The heir is found before deleting, while the item still stands among its siblings. With
    // several items marked, the caret is not moved here.
    if (marked.size() == 1) {
        heir = siblingAt(marked.front(), 1);
        heir = heir != nullptr ? heir : siblingAt(marked.front(), -1);
    }
    document_.deleteItems(marked);
    if (heir != nullptr) {
        selection_.moveCaret(heir);
    }
    return true;
}

bool TreeCommands::move(Move direction) {
    BookmarkItem* item = document_.tree().currentItem();
    if (item == nullptr) {
        return false;
    }
    const Place to = stepTarget(item, direction);
    if (to.parent == nullptr) {
        return false;
    }
    if (!document_.moveItems({item}, to.parent, to.before)) {
        // Only a move refused for depth reaches the hook; other refusals just return false.
        if (store::BookmarkTree::movesTooDeep(item, to.parent)) {
            reportNestingLimit();
        }
        return false;
    }
    // Sideways moves open the moved branch so that its new place can be seen whole; a step up or
    // down keeps it closed, so that the rows around it stay put.
    if (direction == Move::Left || direction == Move::Right) {
        expansion_.expandSubtree(item);
    } else {
        expansion_.collapseSubtree(item);
    }
    expansion_.ensureShown(item);
    selection_.moveCaret(item);
    return true;
}

void TreeCommands::reportNestingLimit() const {
    if (nestingLimitHook_) {
        nestingLimitHook_();
    }
}

void TreeCommands::expandAll() {
    document_.setAllExpanded(true);
}

void TreeCommands::collapseAll() {
    const store::BookmarkTree& tree = document_.tree();
    // Each top-level branch is passed to the selection as collapsed before the document closes
    // every folder.
    for (int row = 0; row < tree.root()->childCount(); ++row) {
        selection_.collapsed(tree.root()->child(row));
    }
    document_.setAllExpanded(false);
}

bool TreeCommands::rename(BookmarkItem* item, const QString& text) {
    // Because the text is cut first, a too-long edit whose first part equals the title counts as
    // unchanged.
    const QString title = text.left(store::kMaxTextLength);
    if (item == nullptr || title == item->title()) {
        return false;
    }
    return document_.renameItem(item, title);
}

BookmarkItem* TreeCommands::findNext(const QString& text) {
    // The search starts at the current item. When nothing matches, the caret stays where it was.
    BookmarkItem* found = store::findNext(document_.tree(), text, document_.tree().currentItem());
    if (found != nullptr) {
        expansion_.ensureShown(found);
        selection_.moveCaret(found);
    }
    return found;
}

} // namespace mv::panel
