/*
 * Reorders a hot-list row by removing its handle and inserting it again; apply notes the row it
 * started from so revert can move it back there.
 */
#include "store/MoveHotRowCommand.h"

#include "store/BookmarkDocument.h"

namespace mv::store {
namespace {

bool moveRow(HotList& list, std::uint32_t handle, int to) {
    const int from = list.rowOf(handle);
    if (from < 0 || to < 0 || to >= list.count() || from == to) {
        return false;
    }
    list.removeRow(from);
    list.insert(to, handle);
    return true;
}

} // namespace

bool MoveHotRowCommand::apply(BookmarkDocument& document) {
    HotList& list = treeOf(document).hotList();
    // The start row is taken before the move; an absent handle gives -1, and apply then returns
    // false.
    from_ = list.rowOf(handle_);
    return moveRow(list, handle_, to_);
}

void MoveHotRowCommand::revert(BookmarkDocument& document) {
    moveRow(treeOf(document).hotList(), handle_, from_);
}

} // namespace mv::store
