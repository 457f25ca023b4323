#pragma once

#include "foundation/SettingsBlocks.h"

namespace mv::panel {

// What the panel knows when the menus and toolbars ask which commands apply.
struct PanelState {
    foundation::PanelTab tab = foundation::PanelTab::AllItems;
    int treeState = 0;     // TreeCommandState bits
    int selectedItems = 0; // marked tree items
    int hotRow = -1;       // selected row of the hot list
    int hotRows = 0;
    int lastRow = -1; // selected row of the last-visited list
    int lastRows = 0;
    bool reloadPossible = false;
};

struct CommandAvailability {
    bool handled = false; // the panel decides this command
    bool enabled = false;
    bool checked = false;
};

// The panel's enabling table: which of its commands apply on the tab that shows.
CommandAvailability panelCommandAvailability(int command, const PanelState& state);

} // namespace mv::panel
