#pragma once

#include "panel/TreeTooltip.h"

namespace mv::shell {
class LocalisedTexts;
}

namespace mv::panel {

// The words of the bookmark tooltips in the current language; the tree and the link lists share
// them.
TreeTooltipTexts tooltipTexts(const shell::LocalisedTexts& texts);

} // namespace mv::panel
