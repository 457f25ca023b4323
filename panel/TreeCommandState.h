#pragma once

namespace mv::store {
class BookmarkItem;
}

namespace mv::panel {

// What the focused item allows, as the bits the view reads to enable its commands.
enum TreeCommandBit : int {
    kHasFocus = 1,
    kCanMoveDown = 4,
    kCanMoveUp = 8,
    kCanMoveLeft = 16,
    kCanMoveRight = 32,
};

int treeCommandState(const store::BookmarkItem* focus);

} // namespace mv::panel
