#pragma once

#include <QRect>
#include <QSize>

namespace mv::panel {

// Where the panel's controls go for a client area: the three lists on top of one another, the tab
// strip along the bottom, the link caption at the bottom right when there is room for it.
struct PanelLayout {
    static constexpr int kTabStripWidth = 290;
    static constexpr int kTabStripHeight = 24;
    static constexpr QSize kTabItemSize{26, 22};

    QRect lists;
    QRect tabs;
    QRect caption; // null when the caption is hidden

    static PanelLayout forClientSize(const QSize& client);
};

} // namespace mv::panel
