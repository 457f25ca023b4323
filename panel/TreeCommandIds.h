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
inline constexpr int kSearch = 33421;
inline constexpr int kDesktopShortcut = 33434;
inline constexpr int kVisit = 33442;
inline constexpr int kSave = 57603;

// The frame's and the view's commands, shared by the menus and toolbars.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kRecentFirst = 57616; // four entries
inline constexpr int kReload = 32797;
inline constexpr int kDatabaseProperty = 33420;
inline constexpr int kSettings = 32784;
inline constexpr int kLanguageDefault = 33424;
inline constexpr int kLanguageLoad = 33009;
inline constexpr int kLanguageMore = 32795;
inline constexpr int kSkinDefault = 33423;
inline constexpr int kSkinLoad = 32808;
inline constexpr int kSkinMore = 32805;
inline constexpr int kGrabLink = 32782;
inline constexpr int kCheckForUpdate = 32786;
inline constexpr int kImportDatabase = 33440;
inline constexpr int kImportLastList = 33441;
inline constexpr int kImportHtml = 32798;
inline constexpr int kImportIe = 32799;
inline constexpr int kExport = 32804;
inline constexpr int kImportButton = 33419;
inline constexpr int kFindDuplicated = 33435;
inline constexpr int kFindBrokenLinks = 33436;
inline constexpr int kStatusBar = 59393;
inline constexpr int kFloatWindow = 32792;
inline constexpr int kMainToolbar = 33429;
inline constexpr int kEditToolbar = 33430;
inline constexpr int kSearchToolbar = 33431;
inline constexpr int kAllItemsView = 33415;
inline constexpr int kHotItemsView = 33416;
inline constexpr int kLastItemsView = 33417;
inline constexpr int kClassicMode = 33418;
inline constexpr int kHelp = 33210;
inline constexpr int kLicense = 33427;
inline constexpr int kOpenMainPanel = 32796;
// The Edit menu's.
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kSelectAll = 57642;
inline constexpr int kFind = 57636;
inline constexpr int kRename = 33450;
inline constexpr int kNewFolder = 33451;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kCopyAddress = 33452;
} // namespace command

} // namespace mv::panel
