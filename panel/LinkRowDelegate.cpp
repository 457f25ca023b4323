#include "panel/LinkRowDelegate.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace mv::panel {
namespace {

constexpr int kTextAir = 4;
// Icons are small, but a row has to be a comfortable target for a double click and a drag.
constexpr int kLowestRow = 32;

} // namespace

int linkRowHeight(const QFontMetrics& metrics) {
    // The height a line of text takes in this font, the same for "X" as for any other line.
    return std::max(metrics.height() + kTextAir, kLowestRow);
}

QSize LinkRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return {kIconLeft + kIconSize + textWidth, linkRowHeight(option.fontMetrics)};
}

void LinkRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->save();
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    const QRect iconRect(option.rect.left() + kIconLeft, option.rect.top() + (option.rect.height() - kIconSize) / 2,
                         kIconSize, kIconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, iconRect);
    // The row text brings its own leading blanks as the gap after the icon.
    const QRect textRect = option.rect.adjusted(kIconLeft + kIconSize, 0, 0, 0);
    const QString text =
        option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

} // namespace mv::panel
