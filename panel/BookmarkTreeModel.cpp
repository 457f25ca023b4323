/*
 * Exposes the bookmark tree to Qt views. The root is the invalid index, and every other item's
 * index carries the item itself as its internal pointer; itemAt and indexOf convert both ways. The
 * constructor forwards each of the tree's about-to/done signal pairs to the matching begin/end
 * calls of QAbstractItemModel. The tree must therefore emit each pair around its own change, in
 * that order, for attached views to stay consistent.
 */
#include "panel/BookmarkTreeModel.h"

#include "store/BookmarkTree.h"

namespace mv::panel {

using store::BookmarkItem;
using store::BookmarkTree;

BookmarkTreeModel::BookmarkTreeModel(const BookmarkTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
    connect(&tree_, &BookmarkTree::itemsAboutToBeInserted, this, [this](BookmarkItem* parentItem, int first, int last) {
        beginInsertRows(indexOf(parentItem), first, last);
    });
    connect(&tree_, &BookmarkTree::itemsInserted, this, [this] { endInsertRows(); });
    connect(&tree_, &BookmarkTree::itemsAboutToBeRemoved, this, [this](BookmarkItem* parentItem, int first, int last) {
        beginRemoveRows(indexOf(parentItem), first, last);
    });
    connect(&tree_, &BookmarkTree::itemsRemoved, this, [this] { endRemoveRows(); });
    connect(&tree_, &BookmarkTree::itemAboutToBeMoved, this,
            [this](BookmarkItem* from, int row, BookmarkItem* to, int destinationRow) {
                // A move covers a single row, so row is passed as both the first and the last of
                // the source range.
                beginMoveRows(indexOf(from), row, row, indexOf(to), destinationRow);
            });
    connect(&tree_, &BookmarkTree::itemMoved, this, [this] { endMoveRows(); });
    connect(&tree_, &BookmarkTree::aboutToReset, this, [this] { beginResetModel(); });
    connect(&tree_, &BookmarkTree::resetDone, this, [this] { endResetModel(); });
    connect(&tree_, &BookmarkTree::itemChanged, this, [this](BookmarkItem* item) {
        const QModelIndex changed = indexOf(item);
        Q_EMIT dataChanged(changed, changed);
    });
}

BookmarkItem* BookmarkTreeModel::itemAt(const QModelIndex& index) const {
    // An invalid index stands for the root, so rowCount and index for the default index work on
    // the root's children.
    return index.isValid() ? static_cast<BookmarkItem*>(index.internalPointer()) : tree_.root();
}

QModelIndex BookmarkTreeModel::indexOf(const BookmarkItem* item) const {
    // The root has no index of its own; a null item is treated the same way.
    if (item == nullptr || item->isRoot()) {
        return {};
    }
    return createIndex(item->row(), 0, const_cast<BookmarkItem*>(item));
}

QModelIndex BookmarkTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const BookmarkItem* parentItem = itemAt(parent);
    // Only column 0 exists; a row outside the parent's children gives an invalid index, e.g. row 3
    // of a folder with three children.
    if (column != 0 || row < 0 || row >= parentItem->childCount()) {
        return {};
    }
    return createIndex(row, 0, parentItem->child(row));
}

QModelIndex BookmarkTreeModel::parent(const QModelIndex& child) const {
    // Top-level items get an invalid parent because indexOf maps the root to the invalid index.
    return child.isValid() ? indexOf(itemAt(child)->parent()) : QModelIndex();
}

int BookmarkTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children; a parent in any other column reports 0 rows.
    return parent.column() > 0 ? 0 : itemAt(parent)->childCount();
}

int BookmarkTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant BookmarkTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const BookmarkItem* item = itemAt(index);
    switch (role) {
    case Qt::DisplayRole:
        return item->title();
    case ImageRole:
        return item->image();
    default:
        return {};
    }
}

} // namespace mv::panel
