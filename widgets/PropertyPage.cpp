#include "widgets/PropertyPage.h"

namespace mv::widgets {

// The flag is set before open(), so a page opens at most once, even if open() leads back here.
void PropertyPage::ensureOpened() {
    if (!opened_) {
        opened_ = true;
        open();
    }
}

} // namespace mv::widgets
