#pragma once

#include <Qt>

namespace mv::panel {

// What a key does in the bookmark tree before the tree view itself sees it.
enum class TreeKeyAction {
    Platform,         // the tree view's own behaviour
    PostCommand,      // the command goes to the panel view, which routes tree commands back
    PostThenPlatform, // the command goes to the panel view, then the key is handled as usual
    LeaveToFrame,     // not handled here, so that it reaches the main frame's own command
    ToggleOrVisit,    // a folder opens or closes, a link is visited
    SelectNone,
    SelectAll,
    FocusUp, // marks cleared, the focus moves and marks its new item
    FocusDown,
    ExtendUp, // the range from the anchor follows the focus
    ExtendDown,
};

struct TreeKeyBinding {
    TreeKeyAction action = TreeKeyAction::Platform;
    int command = 0; // for the actions that post a command
};

// The keyboard map, looked up by key and the state of Ctrl and Shift (Alt keys are the platform's).
TreeKeyBinding treeKeyBinding(int key, Qt::KeyboardModifiers modifiers);

} // namespace mv::panel
