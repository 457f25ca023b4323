#pragma once

#include <Qt>

namespace mv::panel {

// Where on a row of the tree the pointer is.
enum class TreeHitRegion {
    Nowhere, // below the last row or outside the viewport
    Indent,  // left of the item, where no expand button is
    Button,  // the expand button of an item with children
    Icon,
    Label,
    Right, // the rest of the row, right of the label
};

enum class TreePressAction {
    None,
    PlatformClick,   // the tree view's own click: the caret moves on release, a drag may start
    Selection,       // the selection rules for a press
    ToggleExpansion, // the expand button
    RubberBand,      // a rectangle selection from empty space
};

enum class TreeDoubleClickAction { None, Edit, Visit, ToggleExpansion };

struct TreeDoubleClick {
    TreeDoubleClickAction action = TreeDoubleClickAction::None;
    bool togglesFolder = false; // the tree view's own double-click follows: a folder opens or closes
};

// The mouse map, looked up by region, button and whether Ctrl is held.
TreePressAction treePressAction(TreeHitRegion region, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
TreeDoubleClick treeDoubleClick(TreeHitRegion region, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

} // namespace mv::panel
