#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

namespace mv::panel {

// The height of a link row in a font: the text and a little air, but never less than the browser
// icons need.
int linkRowHeight(const QFontMetrics& metrics);

// Draws a row of a link list: the browser icon near the left edge, centred, then the row text.
class LinkRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kIconLeft = 3;
    static constexpr int kIconSize = 16;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace mv::panel
