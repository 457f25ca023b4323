/*
 * Moves one handle within the document's hot list; apply records the row it starts at, and revert
 * moves it back there.
 */
#include "panel/MoveHotRowCommand.h"

#include "store/BookmarkDocument.h"

namespace mv::panel {
namespace {

bool moveRow(store::HotList& list, std::uint32_t handle, int to) {
    const int from = list.rowOf(handle);
    // A handle not in the list, a row past the end or no change leaves the list as it is. When
    // apply moved nothing, revert finds the same row and also moves nothing.
    if (from < 0 || to < 0 || to >= list.count() || from == to) {
        return false;
    }
    list.removeRow(from);
    list.insert(to, handle);
    return true;
}

} // namespace

bool MoveHotRowCommand::apply(store::BookmarkDocument& document) {
    store::HotList& list = document.tree().hotList();
    from_ = list.rowOf(handle_);
    return moveRow(list, handle_, to_);
}

void MoveHotRowCommand::revert(store::BookmarkDocument& document) {
    moveRow(document.tree().hotList(), handle_, from_);
}

} // namespace mv::panel
