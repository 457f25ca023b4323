/*
 * Answers a view's role queries by calling a subclass's rowText, rowImage or rowTooltip; ImageRole
 * exposes the raw icon index.
 */
#include "panel/LinkListModel.h"

#include "panel/TreeTooltip.h"
#include "widgets/IconList.h"

namespace mv::panel {

LinkListModel::LinkListModel(const widgets::IconList& icons, QObject* parent)
    : QAbstractListModel(parent), icons_(icons) {}

QVariant LinkListModel::data(const QModelIndex& index, int role) const {
    // An invalid or out-of-range index returns an empty QVariant for every role.
    if (!index.isValid() || !isRow(index.row())) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return rowText(index.row());
    case Qt::DecorationRole:
        return icons_.icon(rowImage(index.row()));
    case ImageRole:
        return rowImage(index.row());
    case Qt::ToolTipRole:
        // Tooltips are cut to kTreeTooltipLength characters.
        return rowTooltip(index.row()).left(kTreeTooltipLength);
    default:
        return {};
    }
}

} // namespace mv::panel
