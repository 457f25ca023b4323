/*
 * Keeps every user-visible text in one constexpr table. Each row holds its enum id, its section,
 * an English and a Chinese wording, and a key that is either a positive number or a lower-case
 * name. Two static_asserts check the table at compile time: one that rows follow the enum with
 * exactly one row per enumerator, and one that each row has exactly one well-formed key, with
 * names unique within a section. Because of these checks, textEntry can index the table directly
 * by enum value. sectionName and textKey turn a row's section and key into text: an upper-case
 * section name and either the decimal number or the name.
 */
#include "foundation/TextCatalogue.h"

#include <array>
#include <cassert>

namespace mv::foundation {
namespace {

using enum Text;
// These single-letter aliases keep table rows short: M is Menu, P is Panel, G is Message, T is
// Tooltip and R is Prompt. A row's section comes from its alias, not from the prefix of its enum
// name. MenuAllItems, MenuHotItems and MenuLastVisited are Panel rows, and so are the tree, list
// and check texts.
constexpr TextSection M = TextSection::Menu;
constexpr TextSection P = TextSection::Panel;
constexpr TextSection G = TextSection::Message;
constexpr TextSection T = TextSection::Tooltip;
constexpr TextSection R = TextSection::Prompt;

// clang-format off
constexpr TextEntry kTexts[] = {
    {MenuFile, M, 1, u"File", u"文件"},
    {MenuTools, M, 2, u"Tools", u"工具"},
    {MenuView, M, 3, u"View", u"视图"},
    {MenuHelp, M, 4, u"Help", u"帮助"},
    {MenuToolbar, M, 5, u"Toolbar", u"工具栏"},
    {MenuMainToolbar, M, 6, u"Main", u"主工具栏"},
    {MenuEditToolbar, M, 7, u"Edit", u"编辑工具栏"},
    {MenuSearchToolbar, M, 8, u"Search", u"搜索工具栏"},
    {MenuLicense, M, 9, u"License", u"许可协议"},
    {MenuOpenMarkvault, M, 10, u"Open Markvault", u"打开 Markvault"},
    {MenuNew, M, 11, u"New", u"新建"},
    {MenuOpen, M, 12, u"Open", u"打开"},
    {MenuSave, M, 13, u"Save", u"保存"},
    {MenuSaveAs, M, 14, u"Save as", u"另存为"},
    {MenuDatabaseProperty, M, 15, u"Database properties", u"数据库属性"},
    {MenuExit, M, 16, u"Exit", u"退出"},
    {MenuDefaultSkin, M, 18, u"Default skin", u"默认皮肤"},
    {MenuMoreSkins, M, 19, u"More skins", u"更多皮肤"},
    {MenuLoadSkin, M, 20, u"Load skin", u"加载皮肤"},
    {MenuSettings, M, 21, u"Settings", u"设置"},
    {MenuGrabLink, M, 22, u"Grab link", u"抓取网址"},
    {MenuCheckForUpdate, M, 23, u"Check for updates", u"检查更新"},
    {MenuExportTo, M, 24, u"Export bookmarks to", u"导出书签"},
    {MenuSkins, M, 27, u"Skins", u"换肤"},
    {MenuImportFrom, M, 28, u"Import bookmarks from", u"导入书签"},
    {MenuStatusBar, M, 31, u"Status bar", u"状态栏"},
    {MenuFloatWindow, M, 32, u"Float window", u"悬浮窗"},
    {MenuImportHtml, M, 33, u"HTML file", u"HTML 文件"},
    {MenuIeSource, M, 34, u"IE", u"IE"},
    {MenuHelpTopics, M, 36, u"Help", u"帮助"},
    {MenuAbout, M, 38, u"About", u"关于"},
    {MenuClassicMode, M, 39, u"Classic mode", u"经典模式"},
    {MenuFindDuplicated, M, 40, u"Find duplicates", u"查找重复"},
    {MenuFindBrokenLinks, M, 41, u"Find broken links", u"校验书签"},
    {MenuReload, M, 42, u"Reload", u"重新载入"},
    {MenuImportDatabase, M, 43, u"Markvault Database", u"Markvault 数据库"},
    {MenuImportLastList, M, 44, u"Last list", u"最近访问"},
    {MenuImportLastListButton, M, 44, u"Last List", u"最近访问"},
    {MenuAllItems, P, 1, u"All items", u"所有书签"},
    {MenuHotItems, P, 2, u"Hot items", u"热点书签"},
    {MenuLastVisited, P, 3, u"Last visited", u"最近访问"},
    {MenuEdit, M, 0, u"Edit", u"编辑", "menu_edit"},
    {MenuUndo, M, 0, u"Undo", u"撤销", "menu_undo"},
    {MenuRedo, M, 0, u"Redo", u"重做", "menu_redo"},
    {MenuUndoStep, M, 0, u"Undo %1", u"撤销%1", "menu_undo_step"},
    {MenuRedoStep, M, 0, u"Redo %1", u"重做%1", "menu_redo_step"},
    {MenuCut, M, 0, u"Cut", u"剪切", "menu_cut"},
    {MenuCopy, M, 0, u"Copy", u"复制", "menu_copy"},
    {MenuPaste, M, 0, u"Paste", u"粘贴", "menu_paste"},
    {MenuCopyAddress, M, 0, u"Copy address", u"复制网址", "menu_copy_address"},
    {MenuDeleteItems, M, 0, u"Delete", u"删除", "menu_delete"},
    {MenuRename, M, 0, u"Rename", u"重命名", "menu_rename"},
    {MenuNewBookmark, M, 0, u"New bookmark", u"新建书签", "menu_new_bookmark"},
    {MenuNewFolder, M, 0, u"New folder", u"新建文件夹", "menu_new_folder"},
    {MenuSelectAll, M, 0, u"Select all", u"全选", "menu_select_all"},
    {MenuFind, M, 0, u"Find", u"查找", "menu_find"},
    {StepAdd, M, 0, u"Add", u"添加", "step_add"},
    {StepNewFolder, M, 0, u"New folder", u"新建文件夹", "step_new_folder"},
    {StepDelete, M, 0, u"Delete", u"删除", "step_delete"},
    {StepMove, M, 0, u"Move", u"移动", "step_move"},
    {StepRename, M, 0, u"Rename", u"重命名", "step_rename"},
    {StepEdit, M, 0, u"Edit", u"编辑", "step_edit"},
    {StepHot, M, 0, u"Hot mark", u"热点标记", "step_hot"},
    {StepHotOrder, M, 0, u"Hot list order", u"热点书签顺序", "step_hot_order"},
    {StepExpand, M, 0, u"Expand or collapse all", u"展开或折叠全部", "step_expand"},
    {StepProperties, M, 0, u"Database properties", u"数据库属性", "step_properties"},
    {StepImport, M, 0, u"Import bookmarks", u"导入书签", "step_import"},
    {StepGrab, M, 0, u"Grab link", u"抓取网址", "step_grab"},
    {StepPaste, M, 0, u"Paste", u"粘贴", "step_paste"},
    {StepCut, M, 0, u"Cut", u"剪切", "step_cut"},
    {StepClearEmpty, M, 0, u"Clear empty bookmarks", u"清除空书签", "step_clear_empty"},
    {StepUseNewAddress, M, 0, u"Use new address", u"使用新网址", "step_use_new_address"},
    {StepOneItem, M, 0, u"1 item", u"1 项", "step_one_item"},
    {StepItems, M, 0, u"%1 items", u"%1 项", "step_items"},
    {MenuLanguage, M, 0, u"Language", u"Language", "language"},
    {MenuLanguageDefault, M, 0, u"Default", u"Default", "language_default"},
    {MenuLoadLanguageFile, M, 0, u"Load language file", u"Load language file", "load_language_file"},
    {MenuMoreLanguages, M, 0, u"Get more languages", u"Get more languages", "more_languages"},

    {PanelTabAllItems, P, 1, u"All Items", u"所有书签"},
    {PanelTabHotItems, P, 2, u"Hot Items", u"热点书签"},
    {PanelTabLastVisited, P, 3, u"Last Visited", u"最近访问"},
    {PanelFloatTransparency, P, 4, u"Float window transparency", u"悬浮窗透明度"},
    {PanelTitle, P, 5, u"Title", u"标题"},
    {PanelAddress, P, 6, u"Address", u"网址"},
    {PanelBrowser, P, 7, u"Browser", u"浏览器"},
    {PanelLoginName, P, 8, u"Login name", u"登录名"},
    {PanelPassword, P, 9, u"Password", u"密码"},
    {PanelComments, P, 10, u"Comments", u"备注"},
    {PanelRate, P, 11, u"Rating", u"等级"},
    {PanelVisitTimes, P, 12, u"Visit count", u"访问次数"},
    {PanelStatus, P, 13, u"Status", u"状态"},
    {PanelCreatedTime, P, 14, u"Created time", u"创建时间"},
    {PanelLastVisitedTime, P, 15, u"Last visited time", u"最后访问时间"},
    {PanelHotKeyGroup, P, 16, u"Hot key", u"热键设置"},
    {PanelHotKeyHint, P, 17, u"Press the needed key after the edit box has been focused",
     u"单击编辑框，然后按下所需的按键"},
    {PanelInsertPositionGroup, P, 18, u"Where new items go", u"抓取到的新条目插入位置"},
    {PanelUnderRoot, P, 19, u"Under the root item", u"在根条目下"},
    {PanelUnderSelected, P, 20, u"Under the selected item", u"在选中条目下"},
    {PanelStartWithSession, P, 21, u"Start with the desktop session", u"随桌面会话启动"},
    {PanelNotifyOnGrab, P, 22, u"Show a notice when a link is grabbed", u"抓取网址时显示通知"},
    {PanelHotItemCounts, P, 23, u"Hot item count", u"热点条目数"},
    {PanelLastItemCounts, P, 24, u"Last visited item count", u"最近访问条目数"},
    {PanelSoundGrabSuccess, P, 25, u"Link grabbed", u"抓取网址成功"},
    {PanelSoundGrabFailed, P, 26, u"Grabbing the link failed", u"抓取网址失败"},
    {PanelSoundGrabSame, P, 27, u"The link is already saved", u"网址已存在"},
    {PanelSoundSlideOut, P, 28, u"Panel slide out", u"Markvault 面板显示"},
    {PanelSoundSlideIn, P, 29, u"Panel slide in", u"Markvault 面板隐藏"},
    {PanelSoundGroup, P, 30, u"Sound effects", u"音效设置"},
    {PanelSlogan, P, 31, u"Save a link with one click!", u"一键保存网址！"},
    {PanelDoubleClickFloat, P, 32, u"Double click float window", u"左键双击悬浮窗"},
    {PanelDragLink, P, 33, u"Drag link to Markvault", u"拖动链接到 Markvault"},
    {PanelDatabaseProperty, P, 34, u"Markvault database properties", u"Markvault 数据库属性"},
    {PanelLinkCounts, P, 35, u"Link count", u"书签个数"},
    {PanelAuthor, P, 36, u"Author", u"作者"},
    {PanelDescription, P, 37, u"Description", u"描述"},
    {PanelSetPasswordTitle, P, 38, u"Set a password", u"设置密码"},
    {PanelOldPassword, P, 39, u"The old password", u"输入旧密码"},
    {PanelNewPassword, P, 40, u"The new password", u"输入新密码"},
    {PanelConfirmPassword, P, 41, u"Confirm the new password", u"确认新密码"},
    {PanelPasswordPromptLine, P, 42, u"Enter the password of the database:", u"请输入书签数据库的密码："},
    {PanelPasswordPromptTitle, P, 43, u"Password needed", u"输入密码"},
    {PanelSettingsGeneral, P, 44, u"General", u"常规"},
    {PanelSettingsAdvanced, P, 45, u"Advanced", u"高级"},
    {PanelBookmarkSheet, P, 46, u"Bookmark data", u"书签数据"},
    {PanelBookmarkGeneral, P, 47, u"General", u"常规"},
    {PanelBookmarkAdvanced, P, 48, u"Advanced", u"高级"},
    {PanelCheckForUpdate, P, 49, u"Check for updates automatically", u"自动检查更新"},
    {PanelOk, P, 50, u"OK", u"确定"},
    {PanelCancel, P, 51, u"Cancel", u"取消"},
    {PanelSetPasswordButton, P, 52, u"Set Password", u"设置密码"},
    {PanelSettingsSheet, P, 55, u"Settings", u"设置"},
    {PanelSettingsSound, P, 56, u"Sound", u"音效"},
    {PanelSearchPrompt, P, 57, u"Search bookmarks (F3 or click the button)", u"搜索书签（F3 或点击按钮）"},
    {PanelHotKeyUnavailable, P, 58, u" (not available on this desktop)", u"（当前桌面环境下不可用）"},
    {PanelExpandWhileDragging, P, 60, u"Expand the item when dragging", u"拖放时自动展开子条目"},
    {PanelItems, P, 73, u"items", u"个书签"},
    {PanelGrabLinks, P, 74, u"Grab links", u"抓取网址"},
    {PanelOpenMainPanel, P, 75, u"Open main panel", u"打开 Markvault 主面板"},
    {PanelColumnBrowser, P, 87, u"Browser", u"浏览器"},
    {PanelColumnName, P, 88, u"Name", u"网站名称"},
    {PanelColumnUrl, P, 89, u"URL", u"网址"},
    {PanelColumnStatus, P, 90, u"Status", u"状态"},
    {PanelDuplicatesTitle, P, 91, u"Find Duplicate Bookmarks", u"查找重复书签"},
    {PanelDuplicatesFind, P, 92, u"Found", u"找到"},
    {PanelDuplicatesItemsIn, P, 93, u"duplicate items in", u"个重复书签（共"},
    {PanelDuplicatesBookmarks, P, 94, u"bookmarks.", u"个书签）。"},
    {PanelDuplicatesList, P, 95, u"Duplicate Bookmarks List", u"重复书签列表"},
    {PanelDuplicatesClearAndDone, P, 96, u"Clear the list and finish", u"清空列表并完成"},
    {PanelDuplicatesDone, P, 97, u"Done", u"完成"},
    {PanelCheckThread, P, 98, u"Thread", u"检查线程"},
    {PanelCheckChecked, P, 99, u"Checked bookmarks", u"已经检查的书签数目"},
    {PanelCheckBroken, P, 100, u"Broken links", u"无效书签数目"},
    {PanelCheckElapsed, P, 101, u"Seconds elapsed", u"耗时（秒）"},
    {PanelSummaryRecords, P, 102, u"Bookmarks and directories", u"书签以及目录总数"},
    {PanelSummaryEmpty, P, 103, u"Empty bookmarks", u"空书签"},
    {PanelSummaryChecked, P, 104, u"Bookmarks verified online", u"在线验证的书签"},
    {PanelSummaryBroken, P, 105, u"Broken links", u"无效书签"},
    {PanelSummaryElapsed, P, 106, u"Seconds elapsed", u"耗时（秒）"},
    {PanelCheckTitle, P, 107, u"Verify bookmarks online", u"检查书签有效性"},
    {PanelCheckBusy, P, 108, u"Markvault is checking bookmarks, please wait...", u"正在检查书签有效性，请稍候..."},
    {PanelBrokenList, P, 111, u"Broken Links List", u"无效书签列表"},
    {PanelCheckStop, P, 112, u"Stop", u"停止"},
    {PanelClearEmptyAfterCheck, P, 112, u"Clear empty bookmarks when done", u"完成后自动清除空书签"},
    {PanelCheckDone, P, 114, u"Done", u"完成"},
    {PanelCheckFind, P, 115, u"Found", u"找到"},
    {PanelCheckItHas, P, 115, u"It has", u"剩余"},
    {PanelCheckBrokenIn, P, 116, u"broken links in", u"个无效书签（共"},
    {PanelCheckBookmarks, P, 117, u"bookmarks", u"个书签）。"},
    {PanelSoundCheckEnd, P, 118, u"Check finished", u"检查结束"},
    {PanelSelectedItems, P, 123, u"Selected items:", u"已选中条目数："},
    {PanelTooltipShowsLogin, P, 124, u"Show the login name and password in tooltips",
     u"在工具提示中显示登录名和密码"},
    {PanelReopenLastDatabase, P, 0, u"Open the last database at start", u"启动时打开上次使用的数据库", "reopen_last_database"},
    {PanelClearEmptyCount, P, 0, u"Clear %1 empty bookmarks when done", u"完成后清除 %1 个空书签", "clear_empty_count"},

    {MessageNewVersion, G, 3, u"A new version is available: version", u"新版 Markvault"},
    {MessageNewVersionQuestion, G, 4, u"— do you want to download it?", u"已发布，要下载吗？"},
    {MessageUpToDate, G, 5, u"Your version of Markvault is up to date.", u"当前版本已是最新。"},
    {MessageUpdateFailed, G, 6, u"Checking for updates failed:", u"检查更新失败："},
    {MessageDontShowAgain, G, 8, u"Don't show this message again.", u"不再显示此消息"},
    {MessageInvalidPassword, G, 9, u"The password is wrong.", u"密码错误。"},
    {MessagePasswordTryAgain, G, 0, u"The password is wrong. Try again (%1 of %2).", u"密码错误，请重试（第 %1 次，共 %2 次）。", "password_try_again"},
    {MessagePasswordsDoNotMatch, G, 0, u"The new password and its confirmation do not match.", u"两次输入的新密码不一致。", "passwords_do_not_match"},
    {MessageLinkNotOpened, G, 0, u"No browser could be started for this link:", u"无法启动浏览器打开此链接：", "link_not_opened"},
    {MessageNoDesktopFolder, G, 0, u"This desktop session has no desktop folder, so no shortcut was made.", u"当前桌面会话没有桌面文件夹，因此未创建快捷方式。", "no_desktop_folder"},
    {MessageGrabAdded, G, 0, u"Added: %1", u"已添加：%1", "grab_added"},
    {MessageGrabAlreadySaved, G, 0, u"Already saved: %1", u"已保存过：%1", "grab_already_saved"},
    {MessageGrabNotABrowser, G, 0, u"Not a browser window", u"不是浏览器窗口", "grab_not_a_browser"},
    {MessageGrabFailed, G, 0, u"The page could not be read", u"无法读取该网页", "grab_failed"},
    {MessageImported, G, 10, u"Imported bookmarks:", u"导入书签数："},
    {MessageImportedFrom, G, 11, u"From:", u"书签来源："},
    {MessageImportSeconds, G, 14, u"Seconds elapsed:", u"耗时（秒）："},
    {MessageNoMatch, G, 15, u"No matching items found.", u"没有找到匹配的书签。"},
    {MessageNoInternet, G, 16, u"Please connect to the Internet before checking.", u"检查前请先连接到互联网。"},
    {MessageOpenFailed, G, 0, u"The database could not be opened:", u"无法打开书签数据库：", "open_failed"},
    {MessageSaveFailed, G, 0, u"The database could not be saved. Your changes are kept; save again or choose another place:", u"无法保存书签数据库。修改内容仍然保留，请重试或另存到其他位置：", "save_failed"},
    {MessageFileNotFound, G, 0, u"The file does not exist.", u"文件不存在。", "file_not_found"},
    {MessageFileUnreadable, G, 0, u"The file cannot be read.", u"无法读取文件。", "file_unreadable"},
    {MessageNotDatabase, G, 0, u"The file is not a Markvault database.", u"该文件不是 Markvault 数据库。", "not_database"},
    {MessageDatabaseDamaged, G, 0, u"The database is damaged.", u"数据库已损坏。", "database_damaged"},
    {MessageNoPassword, G, 0, u"No password was given.", u"未输入密码。", "no_password"},
    {MessageCannotWrite, G, 0, u"The file cannot be written.", u"无法写入文件。", "cannot_write"},
    {MessageChromiumAccessibility, G, 0, u"Chromium and Chrome show their pages to other programs only with accessibility on, so only the window title was taken. Start the browser with --force-renderer-accessibility (or ACCESSIBILITY_ENABLED=1 in its environment) and grab again.", u"Chromium 和 Chrome 只有在开启辅助功能时才向其他程序提供网页内容，因此 Markvault 只取得了窗口标题。请用 --force-renderer-accessibility 参数（或在环境中设置 ACCESSIBILITY_ENABLED=1）启动浏览器，然后再次抓取。", "chromium_accessibility"},
    {MessageDropRefused, G, 0, u"Only links, text, Internet shortcuts (.url) and Markvault databases (.mvd) can be dropped here:", u"只能将链接、文本、Internet 快捷方式（.url）和 Markvault 数据库（.mvd）拖放到此处：", "drop_refused"},
    {MessageUnreadableShortcuts, G, 0, u"Shortcuts that could not be read:", u"无法读取的快捷方式：", "unreadable_shortcuts"},
    {MessageFileLocked, G, 0, u"Another program is changing the file right now. Try again in a moment.", u"另一个程序正在修改该文件，请稍后再试。", "file_locked"},
    {MessageChangedOnDisk, G, 0, u"Another program changed the file after it was opened here.", u"该文件在本程序中打开后，已被另一个程序修改。", "changed_on_disk"},
    {MessagePartlyLoaded, G, 0, u"Only part of the file could be read, so it is not written over. Save the bookmarks under another name.", u"该文件只读取了一部分，因此不会覆盖它。请将书签另存为其他文件。", "partly_loaded"},
    {MessageHardLinked, G, 0, u"The file has other names (hard links); a normal save would part it from them.", u"该文件还有其他名称（硬链接），普通保存会使它们分离。", "hard_linked"},
    {MessageWriteInPlace, G, 0, u"Write the file in place, so that every name of it shows the change?", u"是否直接写入该文件，使它的所有名称都反映此更改？", "write_in_place"},
    {MessageConflictQuestion, G, 0, u"Another program changed this database after it was opened here. Reload it (your unsaved changes are lost), save yours as a new file, or overwrite the file with yours?", u"该数据库在本程序中打开后，已被另一个程序修改。要重新载入（未保存的更改将丢失）、将您的版本另存为新文件，还是用您的版本覆盖该文件？", "conflict_question"},
    {MessageConflictReload, G, 0, u"Reload", u"重新载入", "conflict_reload"},
    {MessageConflictSaveAsNew, G, 0, u"Save mine as a new file", u"将我的版本另存为新文件", "conflict_save_as_new"},
    {MessageConflictOverwrite, G, 0, u"Overwrite", u"覆盖", "conflict_overwrite"},
    {MessageConflictCopySaved, G, 0, u"The database file could not be written over (see below), so your bookmarks were saved beside it as:", u"无法覆盖数据库文件（原因见下文），因此已将您的书签另存为同一文件夹中的以下文件：", "conflict_copy_saved"},
    {MessagePartlyLoadedOpened, G, 0, u"Only part of this database could be read. It will not be written over; use Save As to keep what was read.", u"该数据库只读取了一部分。它不会被覆盖；请用“另存为”保存已读取的内容。", "partly_loaded_opened"},
    {MessagePasswordIsNoEncryption, G, 0, u"The password is an access gate, not encryption: anyone who has this program can read the file without it.", u"密码只是访问限制，并非加密：拥有本程序的人无需密码即可读取该文件。", "password_is_no_encryption"},
    {MessageBackupsGoWithNewPassword, G, 0, u"The earlier versions of this database kept as backups open without this password: the save that sets it removes them.", u"此数据库作为备份保留的早期版本无需此密码即可打开，因此设置密码并保存时会删除这些备份。", "backups_go_with_new_password"},
    {MessageNestingLimit, G, 0, u"Folders nest at most %1 levels deep, so nothing can go there. Nothing was changed.", u"文件夹最多只能嵌套 %1 层，因此无法放到该位置。未做任何更改。", "nesting_limit"},
    {MessageGrabNestingLimit, G, 0, u"Folders nest at most %1 levels deep, so the page was added to the nearest folder that can hold it:", u"文件夹最多只能嵌套 %1 层，因此该网页已添加到最近的可用文件夹：", "grab_nesting_limit"},

    {TooltipNewDatabase, T, 1, u"Create a new Markvault Database", u"新建 Markvault 数据库"},
    {TooltipOpenDatabase, T, 2, u"Open a Markvault Database", u"打开 Markvault 数据库"},
    {TooltipSave, T, 3, u"Save", u"保存"},
    {TooltipImport, T, 4, u"Import bookmarks", u"导入书签"},
    {TooltipSettings, T, 5, u"Settings", u"设置"},
    {TooltipNewItem, T, 7, u"Create a new item ( Insert )", u"在当前位置创建一个新条目 ( Insert )"},
    {TooltipNewChildItem, T, 8, u"Create a new child item ( Ctrl + Insert )", u"在当前位置创建一个子条目 ( Ctrl + Insert )"},
    {TooltipDelete, T, 9, u"Delete the selected item ( Delete )", u"删除选中条目 ( Delete )"},
    {TooltipEdit, T, 10, u"Edit ( double-click + Ctrl or Enter + Ctrl)", u"编辑 ( Ctrl + 双击 或 Ctrl + 回车 )"},
    {TooltipUp, T, 11, u"Up ( Ctrl + Up )", u"上移 ( Ctrl + Up )"},
    {TooltipDown, T, 12, u"Down ( Ctrl + Down )", u"下移 ( Ctrl + Down )"},
    {TooltipLeft, T, 13, u"Left ( Ctrl + Left )", u"左移 ( Ctrl + Left )"},
    {TooltipRight, T, 14, u"Right ( Ctrl + Right )", u"右移 ( Ctrl + Right )"},
    {TooltipFontSettings, T, 15, u"Font settings", u"字体设置"},
    {TooltipExpandAll, T, 16, u"Expand all items", u"展开所有条目"},
    {TooltipCollapseAll, T, 17, u"Collapse all items", u"折叠所有条目"},
    {TooltipFindDuplicated, T, 18, u"Find duplicates", u"查找重复书签"},
    {TooltipFindBrokenLinks, T, 21, u"Find broken links", u"检查书签有效性"},
    {TooltipSignHot, T, 22, u"Mark as hot ( Ctrl + H )", u"设定为热点书签 ( Ctrl + H )"},
    {TooltipDatabaseProperty, T, 23, u"Show the database properties", u"查看数据库属性"},
    {TooltipAbout, T, 24, u"About Markvault Lite", u"关于 Markvault Lite"},
    {TooltipTrayGrab, T, 25, u"Grab link", u"抓取网址"},
    {TooltipTrayOpen, T, 26, u"Open Markvault", u"打开 Markvault"},
    {TooltipFloatMove, T, 30, u"Drag to move   : Left button", u"移动窗口：左键拖动"},
    {TooltipFloatMenu, T, 31, u"Popup menu     : Right button", u"弹出菜单：右键单击"},
    {TooltipFloatGrab, T, 32, u"Grab URL link  : Left double click", u"抓取网址：左键双击"},
    {TooltipFloatOpen, T, 33, u"Open panel     : Left double click + Ctrl", u"打开面板：Ctrl + 左键双击"},
    {TooltipSearch, T, 37, u"Search bookmark item", u"搜索书签"},

    {PromptMoreSkins, R, 1, u"Download URF skin files to this computer, then click Tools -> Skins -> Load skin.",
     u"将皮肤文件（*.urf）下载到本地，然后依次点击菜单中的“工具 -> 换肤 -> 加载皮肤”即可。"},
    {PromptMoreLanguages, R, 2,
     u"Download language files to this computer, then click Tools -> Language -> Load language file.",
     u"Download language files to this computer, then click Tools -> Language -> Load language file."},
    {PromptHotKeyUnavailable, R, 3, u"The hot keys are not available on this desktop.",
     u"当前桌面环境不支持热键。"},
    {PromptConfirmDelete, R, 4, u"This operation cannot be undone. Do you want to continue?",
     u"此操作无法恢复，确定要继续吗？"},

    {TreeMenuVisit, P, 0, u"Visit ( double-click or Enter )", u"前往 ( 双击 或 回车 )", "tree_menu_visit"},
    {TreeMenuEdit, P, 0, u"Edit ( Ctrl + Enter or Ctrl + double-click )", u"编辑 ( Ctrl + 回车 或 Ctrl + 双击 )", "tree_menu_edit"},
    {TreeMenuDelete, P, 0, u"Delete", u"删除", "tree_menu_delete"},
    {TreeMenuSignHot, P, 0, u"Mark as hot ( Ctrl + H )", u"设定为热点书签 ( Ctrl + H )", "tree_menu_sign_hot"},
    {TreeMenuChangeBrowser, P, 0, u"Change browser", u"设定浏览器", "tree_menu_change_browser"},
    {TreeMenuDefaultBrowser, P, 0, u"Default browser", u"系统默认", "tree_menu_default_browser"},
    {TreeMenuDesktopShortcut, P, 0, u"Desktop shortcut", u"桌面快捷方式", "tree_menu_desktop_shortcut"},
    {TreeMenuNewItem, P, 0, u"Create a new item", u"在当前位置创建一个新条目", "tree_menu_new_item"},
    {TreeMenuNewChildItem, P, 0, u"Create a new child item", u"在当前位置创建一个子条目", "tree_menu_new_child_item"},
    {TreeMenuFontSettings, P, 0, u"Font settings", u"字体设置", "tree_menu_font_settings"},
    {TreeMenuExpandAll, P, 0, u"Expand all items", u"展开所有条目", "tree_menu_expand_all"},
    {TreeMenuCollapseAll, P, 0, u"Collapse all items", u"折叠所有条目", "tree_menu_collapse_all"},
    {TreeTipVisit, P, 0, u"Visit ( double-click or Enter )", u"前往 ( 双击 或 回车 )", "tree_tip_visit"},
    {TreeTipEdit, P, 0, u"Edit ( double-click + Ctrl or Enter + Ctrl )", u"编辑 ( Ctrl + 双击 或 Ctrl + 回车 )", "tree_tip_edit"},
    {TreeTipItemsCount, P, 0, u"Item count:", u"包含条目数：", "tree_tip_items_count"},
    {ListMenuVisit, P, 0, u"Visit ( double-click or Enter )", u"前往 ( 双击 或 回车 )", "list_menu_visit"},
    {ListMenuEdit, P, 0, u"Edit ( double-click + Ctrl or Enter + Ctrl )", u"编辑 ( Ctrl + 双击 或 Ctrl + 回车 )", "list_menu_edit"},
    {CheckToolDeleteSelected, P, 0, u"Delete selected", u"删除选中", "check_delete_selected"},
    {CheckToolDeleteAll, P, 0, u"Delete all", u"删除所有", "check_delete_all"},
    {CheckToolGoto, P, 0, u"Go to the link", u"前往书签网址", "check_goto_link"},
    {CheckStatus401, P, 0, u"401 Authentication failure", u"401 未经授权", "status_401"},
    {CheckStatus404, P, 0, u"404 Not found", u"404 未找到", "status_404"},
    {ColumnBrowserDirectory, P, 0, u"Directory", u"目录", "browser_directory"},
    {ColumnBrowserDefault, P, 0, u"Default", u"系统默认", "browser_default"},
    {StatusValid, P, 0, u"Valid", u"有效", "status_valid"},
    {StatusInvalid, P, 0, u"Invalid", u"无效", "status_invalid"},
    {PanelSoundEffectsOn, P, 0, u"Play sound effects", u"播放音效", "sound_effects_on"},
    // The prompt's Cancel and the check dialog's first header keep their wording in every language.
    {PromptCancel, R, 0, u"Cancel", u"Cancel", "prompt_cancel"},
    {CheckHeaderOpened, P, 0, u"Verify the bookmarks", u"Verify the bookmarks", "check_header"},
    {MessageSkinLoadFailed, G, 0, u"The skin could not be loaded, so the built-in skin is used instead:", u"无法加载该皮肤，已改用内置皮肤：", "skin_load_failed"},
    // Offered on Chinese systems only, so both wordings are the Chinese one.
    {HomePageOfferTitle, P, 0, u"Markvault - 推荐", u"Markvault - 推荐", "home_page_offer_title"},
    {HomePageOfferText, P, 0, u"把 精品网站导航及点评 设定为IE首页?", u"把 精品网站导航及点评 设定为IE首页?", "home_page_offer_text"},
};
// clang-format on

constexpr bool tableFollowsEnum() {
    // Each row i must carry the enumerator whose value is i. A row that is moved, dropped or
    // duplicated breaks the run of ids, so the build fails. For example, swapping the MenuFile and
    // MenuTools rows puts id 1 at index 0.
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        // Ids are compared, not wording, so rows with the same English text, such as
        // PanelCheckDone and PanelDuplicatesDone, remain separate entries.
        if (static_cast<std::size_t>(kTexts[i].id) != i) {
            return false;
        }
    }
    // The loop cannot notice an enumerator that has no row after the table's end, so the length is
    // also compared with HomePageOfferText + 1. This proves full coverage only while
    // HomePageOfferText is the last enumerator; a text added after it must be named here instead.
    return static_cast<std::size_t>(HomePageOfferText) + 1 == std::size(kTexts);
}
// A table out of step with the enum fails the build, so textEntry cannot return another text's
// wording at run time.
static_assert(tableFollowsEnum(), "the table lists every text once, in the order of the enum");

// Compares two NUL-terminated strings at compile time. It advances both while they agree and a has
// not ended, then compares the characters where it stopped. "menu_cut" against "menu_copy" stops
// at 'u' against 'o' and gives false. "step" against "step_add" stops at a's end against '_',
// which also gives false.
constexpr bool sameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // The strings are equal only when both stopped on their terminators together.
    return *a == *b;
}

// A name starts with a lower-case letter and holds lower-case letters, digits and '_', so that no
// reader can take it for a number; names are unique within their section.
constexpr bool goodName(const char* name) {
    // A null name, or one whose first character is outside 'a' to 'z', fails at once. This also
    // rejects an empty name, whose first character is the terminator, and names such as "2nd" or
    // "Menu".
    if (name == nullptr || *name < 'a' || *name > 'z') {
        return false;
    }
    // The loop checks the first character a second time, which does no harm. Any character other
    // than a lower-case letter, a digit or '_' fails, so "menu-edit" is rejected while
    // "status_401" passes.
    for (; *name != '\0'; ++name) {
        const char c = *name;
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Runs only inside the static_assert below. Only names are compared. Numbered keys may repeat, and
// the table does share some: PanelTabAllItems and MenuAllItems are both Panel 1, and
// PanelCheckStop and PanelClearEmptyAfterCheck are both Panel 112.
constexpr bool everyTextHasOneKey() {
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        const TextEntry& entry = kTexts[i];
        // Each row needs exactly one key: a number above zero or a name, never both and never
        // neither. Traced cases: {5, null} and {0, "menu_edit"} pass, while {0, null} and {3, "x"}
        // fail the equality test. A negative number without a name already fails there, so the
        // number < 0 test only catches a negative number paired with a name.
        if ((entry.number > 0) == (entry.name != nullptr) || entry.number < 0) {
            return false;
        }
        // A numbered row has nothing more to check.
        if (entry.name == nullptr) {
            continue;
        }
        // A name that breaks the rule above goodName, such as "Menu_Edit", fails the build.
        if (!goodName(entry.name)) {
            return false;
        }
        // Starting at i + 1 compares each pair once and never compares a row with itself.
        for (std::size_t j = i + 1; j < std::size(kTexts); ++j) {
            // Rows in different sections may share a name. Only a pair in the same section where
            // both rows have names can clash, such as a second Panel row named "status_valid".
            if (kTexts[j].section == entry.section && kTexts[j].name != nullptr &&
                sameName(kTexts[j].name, entry.name)) {
                return false;
            }
        }
    }
    return true;
}
// A table edit that breaks a key rule stops compilation instead of reaching a running program.
static_assert(everyTextHasOneKey(), "every text has either a number or a name of its own");

} // namespace

// Returns the whole table as a read-only span in enum order, so walking it visits texts by
// ascending id. The array is a namespace-scope constant, so the span stays valid for the whole
// run.
std::span<const TextEntry> allTexts() {
    return kTexts;
}

const TextEntry& textEntry(Text id) {
    // No search is needed: tableFollowsEnum guarantees that the row at position i has id i, so the
    // enum's value is the position. MenuFile, the first row, has value 0 and returns the "File"
    // entry, and HomePageOfferText returns the last row.
    return kTexts[static_cast<std::size_t>(id)];
}

// Maps each of the five sections to an upper-case name. Message gives "MESSAGE", even though the
// table's alias for it is G.
QString sectionName(TextSection section) {
    switch (section) {
    case TextSection::Menu:
        return QStringLiteral("MENU");
    case TextSection::Panel:
        return QStringLiteral("PANEL");
    case TextSection::Message:
        return QStringLiteral("MESSAGE");
    case TextSection::Tooltip:
        return QStringLiteral("TOOLTIP");
    case TextSection::Prompt:
        return QStringLiteral("PROMPT");
    }
    // Reached only for a value outside the five enumerators, which gets an empty string.
    return {};
}

// The key rule above makes exactly one branch apply: MenuFile gives "1" and MenuEdit gives
// "menu_edit". Latin-1 conversion is exact because goodName allows only ASCII letters, digits and
// '_'. Rows that share a section and a number get the same section name and key: PanelCheckFind
// and PanelCheckItHas both give PANEL and "115".
QString textKey(const TextEntry& entry) {
    return entry.name != nullptr ? QString::fromLatin1(entry.name) : QString::number(entry.number);
}

} // namespace mv::foundation
