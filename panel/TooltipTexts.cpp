#include "panel/TooltipTexts.h"

#include "shell/LocalisedText.h"

namespace mv::panel {

TreeTooltipTexts tooltipTexts(const shell::LocalisedTexts& texts) {
    return {texts.text(shell::Text::TreeTipVisit), texts.text(shell::Text::TreeTipEdit),
            texts.text(shell::Text::TreeTipItemsCount)};
}

} // namespace mv::panel
