#pragma once

namespace mv::panel {

// The command identifiers the tree posts to the view and the view routes back. They are the
// program's shared command numbers, so menus, toolbars, keys and context menus agree on them.
namespace command {
inline constexpr int kNewItem = 32771;
inline constexpr int kNewChildItem = 32772;
inline constexpr int kEdit = 32773;
inline constexpr int kDelete = 32774;
inline constexpr int kFontSettings = 32775;
inline constexpr int kExpandAll = 32776;
inline constexpr int kCollapseAll = 32777;
inline constexpr int kMoveLeft = 32778;
inline constexpr int kMoveRight = 32779;
inline constexpr int kMoveUp = 32780;
inline constexpr int kMoveDown = 32781;
inline constexpr int kHot = 32785;
inline constexpr int kDefaultBrowser = 33211;
// Browser entries follow the default browser's entry, one id each.
inline constexpr int kFirstBrowser = 33212;
inline constexpr int kLastBrowser = 33311;
inline constexpr int kSetHomePage = 33411;
inline constexpr int kSearch = 33421;
inline constexpr int kDesktopShortcut = 33434;
inline constexpr int kVisit = 33442;
inline constexpr int kSave = 57603;
} // namespace command

} // namespace mv::panel
