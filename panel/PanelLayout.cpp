/*
 * Places the lists above a 23-pixel bottom band that holds the tab strip and, when the client is
 * wider than 300 pixels, the caption: right-aligned beyond 400 pixels, otherwise starting at x
 * 300.
 */
#include "panel/PanelLayout.h"

namespace mv::panel {

PanelLayout PanelLayout::forClientSize(const QSize& client) {
    const int width = client.width();
    const int height = client.height();
    PanelLayout layout;
    layout.lists = QRect(0, 0, width, height - 23);
    layout.tabs = QRect(0, height - 21, kTabStripWidth, kTabStripHeight);
    if (width > 400) {
        layout.caption = QRect(width - 111, height - 18, 108, 14);
    } else if (width > 300) {
        layout.caption = QRect(300, height - 18, width - 253, 14);
    }
    return layout;
}

} // namespace mv::panel
