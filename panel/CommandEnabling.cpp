/*
 * Decides, from a snapshot of the panel, whether each panel command is handled, enabled and
 * checked. On the tree tab, availability follows the tree's state bits and the number of marked
 * items. On the hot and last-visited tabs it follows the selected row of that list. The three view
 * commands are always enabled and checked for the tab that shows. Any other id yields a default
 * result whose handled flag is false, so the command is left for something else to decide.
 */
#include "panel/CommandEnabling.h"

#include "panel/TreeCommandIds.h"
#include "panel/TreeCommandState.h"

namespace mv::panel {
namespace {

using foundation::PanelTab;

// A row counts as selected only when it lies in the range 0 to rows - 1; an index left over from a
// longer list does not qualify.
bool rowSelected(int row, int rows) {
    return row >= 0 && row < rows;
}

// The selected row of the list on a list tab; -1 on the tree tab.
int listRow(const PanelState& state) {
    switch (state.tab) {
    case PanelTab::HotItems:
        return rowSelected(state.hotRow, state.hotRows) ? state.hotRow : -1;
    case PanelTab::LastItems:
        return rowSelected(state.lastRow, state.lastRows) ? state.lastRow : -1;
    case PanelTab::AllItems:
        break;
    }
    return -1;
}

// The result matters only on a list tab; on the tree tab the lastRows value comes back but no
// caller uses it.
int listRows(const PanelState& state) {
    return state.tab == PanelTab::HotItems ? state.hotRows : state.lastRows;
}

// Always false on a list tab, so commands that only apply to the tree turn off there.
bool treeBit(const PanelState& state, int bit) {
    return state.tab == PanelTab::AllItems && (state.treeState & bit) != 0;
}

CommandAvailability enabledIf(bool enabled) {
    return {true, enabled, false};
}

CommandAvailability viewCheck(const PanelState& state, PanelTab tab) {
    return {true, true, state.tab == tab};
}

} // namespace

CommandAvailability panelCommandAvailability(int id, const PanelState& state) {
    const bool onTree = state.tab == PanelTab::AllItems;
    const int row = listRow(state);
    switch (id) {
    case command::kNewItem:
    case command::kNewChildItem:
    case command::kNewFolder:
    case command::kSelectAll:
    case command::kPaste:
    case command::kExpandAll:
    case command::kCollapseAll:
        return enabledIf(onTree);
    case command::kHot:
        return enabledIf(onTree && state.selectedItems > 0);
    case command::kEdit:
        // On a list tab only the hot list allows editing, which matches the last-visited model
        // refusing edits.
        return enabledIf(onTree ? treeBit(state, kHasFocus) : state.tab == PanelTab::HotItems && row >= 0);
    case command::kRename:
    case command::kCopyAddress:
        return enabledIf(treeBit(state, kHasFocus));
    case command::kCut:
    case command::kCopy:
        return enabledIf(onTree && state.selectedItems > 0);
    case command::kDelete:
        return enabledIf(onTree ? treeBit(state, kHasFocus) : row >= 0);
    case command::kMoveUp:
        // On a list tab the first row, row 0, has nothing above it to swap with.
        return enabledIf(onTree ? treeBit(state, kCanMoveUp) : row > 0);
    case command::kMoveDown:
        // Example: with 5 rows, row 3 can move down (3 < 4) but row 4 cannot.
        return enabledIf(onTree ? treeBit(state, kCanMoveDown) : row >= 0 && row < listRows(state) - 1);
    case command::kMoveLeft:
        return enabledIf(treeBit(state, kCanMoveLeft));
    case command::kMoveRight:
        return enabledIf(treeBit(state, kCanMoveRight));
    case command::kAllItemsView:
        return viewCheck(state, PanelTab::AllItems);
    case command::kHotItemsView:
        return viewCheck(state, PanelTab::HotItems);
    case command::kLastItemsView:
        return viewCheck(state, PanelTab::LastItems);
    case command::kReload:
        return enabledIf(state.reloadPossible);
    default:
        // handled stays false, so the panel does not claim commands it does not know.
        return {};
    }
}

} // namespace mv::panel
