/*
 * Implements the undoable changes of the bookmark tree and header. Each command names items by
 * handle and resolves them again on every apply or revert, so it survives other commands being
 * undone around it. The first apply records whatever revert needs: detached subtrees, origins, or
 * record bytes. A later apply replays that record instead of redoing the work, so redo gives back
 * the same items and bytes.
 */
#include "store/DocumentCommands.h"

#include "store/BookmarkDocument.h"

#include <unordered_set>

namespace mv::store {
namespace {

// Drops handles that no longer resolve and the root, keeping the order given; callers then act
// only on real items.
std::vector<BookmarkItem*> itemsFor(const BookmarkTree& tree, const std::vector<std::uint32_t>& handles) {
    std::vector<BookmarkItem*> items;
    for (const std::uint32_t handle : handles) {
        BookmarkItem* item = tree.itemForHandle(handle);
        if (item != nullptr && !item->isRoot()) {
            items.push_back(item);
        }
    }
    return items;
}

// The records of the items whose folder-or-link state a change may flip, so that taking the change
// back restores their bytes exactly.
void rememberRecord(const BookmarkTree& tree, std::uint32_t handle,
                    std::vector<std::pair<std::uint32_t, BookmarkRecord>>& records) {
    const BookmarkItem* item = tree.itemForHandle(handle);
    if (item == nullptr || item->isRoot()) {
        return;
    }
    // The first snapshot of a handle wins, so the record kept is its state before any move of this
    // command.
    for (const auto& [known, bytes] : records) {
        if (known == handle) {
            return;
        }
    }
    records.emplace_back(handle, *item->record());
}

void restoreRecords(BookmarkTree& tree, const std::vector<std::pair<std::uint32_t, BookmarkRecord>>& records) {
    for (const auto& [handle, bytes] : records) {
        // Handles whose items are gone are skipped silently.
        if (BookmarkItem* item = tree.itemForHandle(handle)) {
            tree.restoreRecord(item, bytes);
        }
    }
}

} // namespace

// Hands out the document's tree_ member directly, so commands change the tree without passing
// through the document's own methods.
BookmarkTree& DocumentCommand::treeOf(BookmarkDocument& document) {
    return document.tree_;
}

bool AddItemsCommand::apply(BookmarkDocument& document) {
    BookmarkTree& tree = treeOf(document);
    // A redo after revert reattaches the very items that were detached, keeping their handles,
    // instead of calling add_ again.
    if (detached_) {
        tree.reattach(std::move(*detached_));
        detached_.reset();
        return true;
    }
    const int before = tree.itemCount();
    const bool succeeded = add_(tree);
    const auto records = tree.recordList();
    std::unordered_set<std::uint32_t> fresh;
    // Treats every record from index `before` on as created by add_. For example, if before is 5
    // and add_ makes folder 20 holding 21 and 22, then fresh is {20, 21, 22}.
    for (std::size_t index = static_cast<std::size_t>(before); index < records.size(); ++index) {
        fresh.insert(records[index]->treeItem);
    }
    added_.clear();
    for (std::size_t index = static_cast<std::size_t>(before); index < records.size(); ++index) {
        const BookmarkItem* item = tree.itemForHandle(records[index]->treeItem);
        // Keeps only items whose parent is not itself new, so in that example added_ is {20} while
        // addedCount_ becomes 3.
        if (item != nullptr && fresh.count(item->parent()->handle()) == 0) {
            added_.push_back(item->handle());
        }
    }
    if (!succeeded) {
        // Deleting the topmost new items also removes anything made inside them, which leaves the
        // tree as it was before.
        tree.deleteItems(itemsFor(tree, added_));
        added_.clear();
        return false;
    }
    addedCount_ = static_cast<int>(records.size()) - before;
    return true;
}

void AddItemsCommand::revert(BookmarkDocument& document) {
    // Detaching rather than deleting keeps the subtrees alive in detached_ for the next apply.
    detached_ = treeOf(document).detachItems(itemsFor(treeOf(document), added_));
}

bool DeleteItemsCommand::apply(BookmarkDocument& document) {
    detached_ = treeOf(document).detachItems(itemsFor(treeOf(document), handles_));
    // Fails when none of the handles still resolves, so nothing is detached and revert has nothing
    // to reattach.
    return !detached_.empty();
}

void DeleteItemsCommand::revert(BookmarkDocument& document) {
    treeOf(document).reattach(std::move(detached_));
}

bool MoveItemsCommand::apply(BookmarkDocument& document) {
    BookmarkTree& tree = treeOf(document);
    origins_.clear();
    parentsBefore_.clear();
    // Snapshots the old and new parents of every move before anything changes, since moving
    // children in or out may flip a parent between folder and link.
    for (const Move& move : moves_) {
        const BookmarkItem* item = tree.itemForHandle(move.item);
        if (item != nullptr && !item->isRoot()) {
            rememberRecord(tree, item->parent()->handle(), parentsBefore_);
        }
        rememberRecord(tree, move.parent, parentsBefore_);
    }
    for (const Move& move : moves_) {
        BookmarkItem* item = tree.itemForHandle(move.item);
        BookmarkItem* parent = tree.itemForHandle(move.parent);
        if (item == nullptr || item->isRoot() || parent == nullptr) {
            // A failed move takes back the moves already made, so a failing apply leaves the tree
            // unchanged.
            undoMoves(tree, origins_.size());
            return false;
        }
        // The origin is taken before the move, because item->row() and the parent change
        // afterwards.
        const Move origin{move.item, item->parent()->handle(), item->row()};
        if (!tree.moveItem(item, parent, move.row)) {
            undoMoves(tree, origins_.size());
            return false;
        }
        origins_.push_back(origin);
    }
    return true;
}

void MoveItemsCommand::undoMoves(BookmarkTree& tree, std::size_t count) {
    // Undoes in reverse order, because each move's row was counted after the moves before it;
    // replaying the origins forwards would land items at shifted rows.
    for (std::size_t n = count; n-- > 0;) {
        const Move& origin = origins_[n];
        tree.moveItemBack(tree.itemForHandle(origin.item), tree.itemForHandle(origin.parent), origin.row);
    }
    origins_.clear();
    // Moving items back does not undo the folder-or-link flips, so the parents' saved bytes are
    // written over them.
    restoreRecords(tree, parentsBefore_);
}

void MoveItemsCommand::revert(BookmarkDocument& document) {
    undoMoves(treeOf(document), origins_.size());
}

bool EditRecordCommand::apply(BookmarkDocument& document) {
    BookmarkTree& tree = treeOf(document);
    BookmarkItem* item = tree.itemForHandle(handle_);
    if (item == nullptr || item->isRoot()) {
        return false;
    }
    // On redo the saved after-bytes are written back, so the result matches the first apply even
    // if the edit depends on the record's state.
    if (after_) {
        tree.restoreRecord(item, *after_);
        return true;
    }
    // before_ and after_ are both full record copies, so revert restores every field the edit
    // touched.
    before_ = *item->record();
    tree.editRecord(item, edit_);
    after_ = *item->record();
    return true;
}

void EditRecordCommand::revert(BookmarkDocument& document) {
    BookmarkItem* item = treeOf(document).itemForHandle(handle_);
    if (item != nullptr && before_) {
        treeOf(document).restoreRecord(item, *before_);
    }
}

bool ExpandAllCommand::apply(BookmarkDocument& document) {
    BookmarkTree& tree = treeOf(document);
    changed_.clear();
    // Only items whose state actually differs are recorded, so revert flips back exactly those
    // items and leaves the others alone.
    tree.forEachItem([&](BookmarkItem* item) {
        if (item->isExpanded() != expand_) {
            changed_.push_back(item->handle());
            tree.setExpanded(item, expand_);
        }
    });
    return true;
}

void ExpandAllCommand::revert(BookmarkDocument& document) {
    for (BookmarkItem* item : itemsFor(treeOf(document), changed_)) {
        treeOf(document).setExpanded(item, !expand_);
    }
}

bool SetHotCommand::apply(BookmarkDocument& document) {
    BookmarkTree& tree = treeOf(document);
    BookmarkItem* item = tree.itemForHandle(handle_);
    if (item == nullptr || item->isRoot()) {
        return false;
    }
    before_ = *item->record();
    const int present = tree.hotList().rowOf(handle_);
    if (hot_) {
        // Fails if the item is already hot or the insert is refused, which leaves the list
        // unchanged.
        if (present >= 0 || !tree.addToHotList(item, row_)) {
            return false;
        }
        // Stores the row the item really landed in, since row_ may be -1 for last.
        changedRow_ = tree.hotList().rowOf(handle_);
    } else {
        if (present < 0) {
            return false;
        }
        changedRow_ = present;
        tree.removeFromHotList(present);
    }
    return true;
}

void SetHotCommand::revert(BookmarkDocument& document) {
    BookmarkTree& tree = treeOf(document);
    BookmarkItem* item = tree.itemForHandle(handle_);
    if (item == nullptr || item->isRoot()) {
        return;
    }
    if (hot_) {
        tree.removeFromHotList(changedRow_);
    } else {
        tree.addToHotList(item, changedRow_);
    }
    // Restores the bytes taken before the change, which also covers whatever adding to or removing
    // from the hot list wrote into the record.
    tree.restoreRecord(item, before_);
}

bool ReplaceHeaderCommand::apply(BookmarkDocument& document) {
    // before_ is taken again on every apply, so a redo after revert records the header as it
    // stands at that moment.
    before_ = document.header();
    document.setHeader(after_);
    return true;
}

void ReplaceHeaderCommand::revert(BookmarkDocument& document) {
    document.setHeader(before_);
}

} // namespace mv::store
