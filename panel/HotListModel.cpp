/*
 * Presents the document's hot list as a flat Qt list model whose rows are bookmark items looked up
 * by handle. The hot list's insert, remove and reset signals are passed on as the model's
 * begin/end calls, and changes to the tree repaint the matching rows. showsAddress_ holds the
 * handles of rows edited from this list; those rows show the address after the title until the
 * bookmark is edited elsewhere. Rows change only through the document (setHot, perform), never by
 * touching the list directly.
 */
#include "panel/HotListModel.h"

#include "foundation/AppContext.h"
#include "panel/TooltipTexts.h"
#include "store/BookmarkDocument.h"
#include "store/MoveHotRowCommand.h"

namespace mv::panel {

HotListModel::HotListModel(store::BookmarkDocument& document, const foundation::AppContext& context,
                           const widgets::IconList& icons, QObject* parent)
    : LinkListModel(icons, parent), document_(document), context_(context) {
    followTree();
}

void HotListModel::followTree() {
    const store::BookmarkTree& tree = document_.tree();
    const store::HotList& list = tree.hotList();
    // Each begin call must pair with its end call for a view to stay in step; the hot list
    // announces both halves of each change.
    connect(&list, &store::HotList::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&list, &store::HotList::rowsInserted, this, [this] { endInsertRows(); });
    connect(&list, &store::HotList::rowsAboutToBeRemoved, this, [this, &list](int first, int last) {
        beginRemoveRows({}, first, last);
        // Handles are read while the rows still exist, so their address marks go with them.
        for (int row = first; row <= last; ++row) {
            showsAddress_.erase(list.handle(row));
        }
    });
    connect(&list, &store::HotList::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&list, &store::HotList::aboutToReset, this, [this] {
        beginResetModel();
        showsAddress_.clear();
    });
    connect(&list, &store::HotList::resetDone, this, [this] { endResetModel(); });
    // Titles, addresses and browsers change in the tree; the rows follow.
    connect(&tree, &store::BookmarkTree::itemChanged, this,
            [this, &list](store::BookmarkItem* item) { rowChanged(list.rowOf(item->handle())); });
    connect(&tree, &store::BookmarkTree::resetDone, this, [this] {
        // After a tree reset any row may show different data; an empty list is skipped because
        // index(-1) would be invalid.
        if (rowCount() > 0) {
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        }
    });
}

void HotListModel::rowChanged(int row) {
    if (isRow(row)) {
        Q_EMIT dataChanged(index(row), index(row));
    }
}

int HotListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : document_.tree().hotList().count();
}

store::BookmarkItem* HotListModel::itemAt(int row) const {
    if (!isRow(row)) {
        return nullptr;
    }
    store::BookmarkItem* item = document_.tree().itemForHandle(document_.tree().hotList().handle(row));
    // A handle that no longer resolves, or that resolves to the root, counts as no row.
    return item != nullptr && !item->isRoot() ? item : nullptr;
}

QString HotListModel::rowText(int row) const {
    const store::BookmarkItem* item = itemAt(row);
    if (item == nullptr) {
        return {};
    }
    const store::BookmarkRecord& record = *item->record();
    QString text = store::HotList::rowText(record);
    if (showsAddress_.count(item->handle()) != 0) {
        // Example: an edited row reads as the title followed by three spaces and the address in
        // angle brackets.
        text += QStringLiteral("   <") + store::slotText(record.address) + QLatin1Char('>');
    }
    return text;
}

int HotListModel::rowImage(int row) const {
    const store::BookmarkItem* item = itemAt(row);
    // A row without an item still gets an icon, the default browser's.
    return item != nullptr ? item->image() : store::kDefaultBrowserImage;
}

QString HotListModel::rowTooltip(int row) const {
    const store::BookmarkItem* item = itemAt(row);
    if (item == nullptr) {
        return {};
    }
    // The login appears in the tooltip only when the option is set to a nonzero value.
    return treeTooltip(item, tooltipTexts(context_.texts()), context_.set().tooltipShowsLogin != 0);
}

void HotListModel::visitRow(int row) {
    if (store::BookmarkItem* item = itemAt(row); item != nullptr && hooks_.visit) {
        hooks_.visit(item);
    }
}

bool HotListModel::editRow(int row) {
    store::BookmarkItem* item = itemAt(row);
    if (item == nullptr || !hooks_.edit) {
        return false;
    }
    // The row is found again by handle: while the sheet ran, the hot list may have changed.
    const std::uint32_t handle = item->handle();
    if (!hooks_.edit(item)) {
        return false;
    }
    // If the sheet took the bookmark off the hot list, no row is marked and true is still
    // returned.
    const int now = document_.tree().hotList().rowOf(handle);
    if (isRow(now)) {
        showsAddress_.insert(handle);
        rowChanged(now);
    }
    return true;
}

bool HotListModel::deleteRow(int row) {
    store::BookmarkItem* item = itemAt(row);
    return item != nullptr && document_.setHot(item, false);
}

bool HotListModel::moveRowTo(int from, int to) {
    const store::BookmarkItem* item = itemAt(from);
    if (item == nullptr) {
        return false;
    }
    // The hot list knows a move only as a removal and an insertion; the row keeps its look.
    const std::uint32_t handle = item->handle();
    // Read before perform, because the removal half of the move erases the handle from
    // showsAddress_.
    const bool showedAddress = showsAddress_.count(handle) != 0;
    if (!document_.perform(std::make_shared<store::MoveHotRowCommand>(handle, to))) {
        return false;
    }
    if (showedAddress) {
        showsAddress_.insert(handle);
        // The mark is restored on the row at `to`, where the command placed it.
        rowChanged(to);
    }
    return true;
}

int HotListModel::markHot(const std::vector<store::BookmarkItem*>& items) {
    const store::HotList& list = document_.tree().hotList();
    int added = 0;
    for (store::BookmarkItem* item : items) {
        // The capacity is checked before each item, so once the list is full the rest of the items
        // are dropped.
        if (list.count() >= context_.hotCapacity()) {
            break;
        }
        // Skips null items and items without a record. An item whose hot flag is set but whose
        // handle is missing from the list is passed to setHot again.
        if (item == nullptr || item->record() == nullptr ||
            (item->record()->hot != 0 && list.contains(item->handle()))) {
            continue;
        }
        // Position 0 puts each item on top, so a later item ends up above an earlier one; only
        // successful calls are counted.
        if (document_.setHot(item, true, 0)) {
            ++added;
        }
    }
    return added;
}

void HotListModel::refreshRow(const store::BookmarkItem* item) {
    // erase returns nonzero only for a row that showed its address, so other rows are not
    // repainted.
    if (item != nullptr && showsAddress_.erase(item->handle()) != 0) {
        rowChanged(document_.tree().hotList().rowOf(item->handle()));
    }
}

} // namespace mv::panel
