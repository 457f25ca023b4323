#pragma once

#include "panel/TreeTooltip.h"

namespace mv::foundation {
class LocalisedTexts;
} // namespace mv::foundation

namespace mv::panel {

// The words of the bookmark tooltips in the current language; the tree and the link lists share
// them.
TreeTooltipTexts tooltipTexts(const foundation::LocalisedTexts& texts);

} // namespace mv::panel
