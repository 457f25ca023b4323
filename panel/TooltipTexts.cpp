/*
 * Gathers the visit, edit and item-count tooltip words from the localised texts, in that order.
 */
#include "panel/TooltipTexts.h"

#include "foundation/LocalisedText.h"

namespace mv::panel {

TreeTooltipTexts tooltipTexts(const foundation::LocalisedTexts& texts) {
    return {texts.text(foundation::Text::TreeTipVisit), texts.text(foundation::Text::TreeTipEdit),
            texts.text(foundation::Text::TreeTipItemsCount)};
}

} // namespace mv::panel
