/*
 * Maps a press or a double-click on the tree to an action by the row region hit, the mouse button
 * and whether Ctrl is held. It uses two tables that are scanned in order, and the first matching
 * row wins. An unmatched press gives None. An unmatched double-click gives the default result,
 * with no action and no folder toggle. Any button other than left or right matches no row in
 * either table.
 */
#include "panel/TreeMouseMap.h"

#include <array>

namespace mv::panel {
namespace {

using R = TreeHitRegion;
using P = TreePressAction;
using D = TreeDoubleClickAction;

enum class Ctrl { No, Yes, Any };

// A row covers up to three regions.
struct Regions {
    R first;
    // The second and third regions default to the first, so a row listing one region covers only
    // that region, and {Label, Icon} covers exactly two.
    R second = first;
    R third = first;
    bool contains(R region) const { return region == first || region == second || region == third; }
};

struct PressRow {
    Regions regions;
    Qt::MouseButton button;
    Ctrl ctrl;
    P action;
};

struct DoubleClickRow {
    Regions regions;
    Qt::MouseButton button;
    Ctrl ctrl;
    D action;
    // This is set only on the Label and Icon rows, where the view's own double-click follows.
    bool togglesFolder;
};

// First matching row wins.
constexpr std::array kPressMap{
    PressRow{{R::Label}, Qt::LeftButton, Ctrl::No, P::PlatformClick},
    PressRow{{R::Label, R::Icon}, Qt::LeftButton, Ctrl::Any, P::Selection},
    PressRow{{R::Button}, Qt::LeftButton, Ctrl::Any, P::ToggleExpansion},
    PressRow{{R::Label, R::Icon, R::Button}, Qt::RightButton, Ctrl::Any, P::Selection},
    PressRow{{R::Nowhere, R::Indent, R::Right}, Qt::LeftButton, Ctrl::Any, P::RubberBand},
    PressRow{{R::Nowhere, R::Indent, R::Right}, Qt::RightButton, Ctrl::Any, P::RubberBand},
};

// A left double-click on Indent or Right without Ctrl, or anywhere on Nowhere, matches no row and
// yields None.
constexpr std::array kDoubleClickMap{
    DoubleClickRow{{R::Button}, Qt::LeftButton, Ctrl::Any, D::ToggleExpansion, false},
    DoubleClickRow{{R::Label, R::Icon}, Qt::LeftButton, Ctrl::Yes, D::Edit, true},
    DoubleClickRow{{R::Label, R::Icon}, Qt::LeftButton, Ctrl::No, D::Visit, true},
    DoubleClickRow{{R::Indent, R::Right}, Qt::LeftButton, Ctrl::Yes, D::Edit, false},
    DoubleClickRow{{R::Label, R::Icon, R::Button}, Qt::RightButton, Ctrl::Any, D::Edit, false},
    DoubleClickRow{{R::Indent, R::Right}, Qt::RightButton, Ctrl::Any, D::Edit, false},
};

// This is the same three-way test as the key map, applied to Ctrl alone; Shift and Alt are ignored
// here.
bool matches(Ctrl wanted, Qt::KeyboardModifiers modifiers) {
    return wanted == Ctrl::Any || (wanted == Ctrl::Yes) == modifiers.testFlag(Qt::ControlModifier);
}

} // namespace

// A plain left press on the label hits the first row and gives PlatformClick. With Ctrl held it
// skips to the second row and becomes Selection. A left press on the icon is always Selection.
TreePressAction treePressAction(TreeHitRegion region, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    for (const PressRow& row : kPressMap) {
        if (row.regions.contains(region) && row.button == button && matches(row.ctrl, modifiers)) {
            return row.action;
        }
    }
    return P::None;
}

TreeDoubleClick treeDoubleClick(TreeHitRegion region, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    for (const DoubleClickRow& row : kDoubleClickMap) {
        if (row.regions.contains(region) && row.button == button && matches(row.ctrl, modifiers)) {
            return {row.action, row.togglesFolder};
        }
    }
    return {};
}

} // namespace mv::panel
