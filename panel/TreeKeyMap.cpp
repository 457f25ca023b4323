/*
 * Turns a key and the state of Ctrl and Shift into a tree action by scanning a fixed table from
 * the top, where each row names a key, whether Ctrl and Shift must be up, down or either, and the
 * action with its command. `matches` compares one row's requirement with the actual modifier
 * state. `treeKeyBinding` refuses any press with Alt or Meta before the scan. A key that no row
 * takes gets the default binding, which is the platform's behaviour.
 */
#include "panel/TreeKeyMap.h"

#include "panel/TreeCommandIds.h"

#include <array>

namespace mv::panel {
namespace {

// Yes requires the modifier to be held and No requires it to be up; Any accepts both.
enum class Held { No, Yes, Any };

struct KeyRow {
    int key;
    Held ctrl;
    Held shift;
    TreeKeyAction action;
    int command;
};

using A = TreeKeyAction;

// First matching row wins.
constexpr std::array kKeyMap{
    KeyRow{Qt::Key_Return, Held::Yes, Held::Any, A::PostCommand, command::kEdit},
    KeyRow{Qt::Key_Enter, Held::Yes, Held::Any, A::PostCommand, command::kEdit},
    KeyRow{Qt::Key_Return, Held::No, Held::Any, A::ToggleOrVisit, 0},
    KeyRow{Qt::Key_Enter, Held::No, Held::Any, A::ToggleOrVisit, 0},
    KeyRow{Qt::Key_Space, Held::Any, Held::Any, A::ToggleOrVisit, 0},
    KeyRow{Qt::Key_Escape, Held::Any, Held::Any, A::SelectNone, 0},
    KeyRow{Qt::Key_Left, Held::Yes, Held::Any, A::PostCommand, command::kMoveLeft},
    KeyRow{Qt::Key_Up, Held::Yes, Held::Any, A::PostCommand, command::kMoveUp},
    KeyRow{Qt::Key_Right, Held::Yes, Held::Any, A::PostCommand, command::kMoveRight},
    KeyRow{Qt::Key_Down, Held::Yes, Held::Any, A::PostCommand, command::kMoveDown},
    KeyRow{Qt::Key_Insert, Held::No, Held::Any, A::PostCommand, command::kNewItem},
    KeyRow{Qt::Key_Insert, Held::Yes, Held::Any, A::PostCommand, command::kNewChildItem},
    KeyRow{Qt::Key_Delete, Held::Any, Held::Any, A::PostCommand, command::kDelete},
    KeyRow{Qt::Key_A, Held::Yes, Held::No, A::SelectAll, 0},
    KeyRow{Qt::Key_H, Held::Yes, Held::No, A::PostCommand, command::kHot},
    KeyRow{Qt::Key_S, Held::Yes, Held::No, A::LeaveToFrame, command::kSave},
    KeyRow{Qt::Key_F3, Held::Any, Held::Any, A::PostThenPlatform, command::kSearch},
    KeyRow{Qt::Key_Up, Held::No, Held::No, A::FocusUp, 0},
    KeyRow{Qt::Key_Down, Held::No, Held::No, A::FocusDown, 0},
    KeyRow{Qt::Key_Up, Held::No, Held::Yes, A::ExtendUp, 0},
    KeyRow{Qt::Key_Down, Held::No, Held::Yes, A::ExtendDown, 0},
};

// For example, wanted No with held true gives (false == true), which is false; Any returns true
// before the comparison.
bool matches(Held wanted, bool held) {
    return wanted == Held::Any || (wanted == Held::Yes) == held;
}

} // namespace

TreeKeyBinding treeKeyBinding(int key, Qt::KeyboardModifiers modifiers) {
    // Alt or Meta with any key yields the default Platform binding, so Alt+Up reaches the tree
    // view untouched.
    if (modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier)) {
        return {};
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // The order matters: Ctrl+Return meets the kEdit row before the plain Return row. Ctrl+Up
    // posts kMoveUp whatever Shift is, while Up without Ctrl reaches FocusUp or ExtendUp depending
    // on Shift.
    for (const KeyRow& row : kKeyMap) {
        if (row.key == key && matches(row.ctrl, ctrl) && matches(row.shift, shift)) {
            return {row.action, row.command};
        }
    }
    // Unlisted keys fall through to Platform, and so do Ctrl+Shift+A, H and S, because those rows
    // require Shift to be up.
    return {};
}

} // namespace mv::panel
