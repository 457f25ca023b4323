/*
 * Fills a page through open() only on the first ensureOpened() call.
 */
#include "panel/CPropertyPage.h"

namespace mv::panel {

void CPropertyPage::ensureOpened() {
    if (!opened_) {
        opened_ = true;
        open();
    }
}

} // namespace mv::panel
