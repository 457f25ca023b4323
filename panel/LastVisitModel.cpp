/*
 * Presents the last-visited list as a Qt list model. Each of the list's change signals, including
 * single-row moves, is passed on as the matching model call. Rows are read from the list's
 * entries: the text, an icon chosen through the browser registry, and a tooltip made of text and
 * address. Opening goes through the opener the view sets; deleting and moving are handed straight
 * to the list; editing is refused.
 */
#include "panel/LastVisitModel.h"

#include "foundation/BrowserRegistry.h"
#include "store/LastVisitList.h"

namespace mv::panel {

LastVisitModel::LastVisitModel(store::LastVisitList& list, const foundation::BrowserRegistry& browsers,
                               const widgets::IconList& icons, QObject* parent)
    : LinkListModel(icons, parent), list_(list), browsers_(browsers) {
    followList();
}

void LastVisitModel::followList() {
    using store::LastVisitList;
    connect(&list_, &LastVisitList::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&list_, &LastVisitList::rowsInserted, this, [this] { endInsertRows(); });
    connect(&list_, &LastVisitList::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&list_, &LastVisitList::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&list_, &LastVisitList::rowAboutToBeMoved, this,
            [this](int from, int destination) { beginMoveRows({}, from, from, {}, destination); });
    connect(&list_, &LastVisitList::rowMoved, this, [this] { endMoveRows(); });
    // Only that one row is repainted.
    connect(&list_, &LastVisitList::rowChanged, this, [this](int row) { Q_EMIT dataChanged(index(row), index(row)); });
    connect(&list_, &LastVisitList::aboutToReset, this, [this] { beginResetModel(); });
    connect(&list_, &LastVisitList::resetDone, this, [this] { endResetModel(); });
}

int LastVisitModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

QString LastVisitModel::rowText(int row) const {
    return list_.entry(row).text;
}

int LastVisitModel::rowImage(int row) const {
    // The registry answers for link records; a link with the entry's browser asks the same question.
    const store::LastVisitEntry& entry = list_.entry(row);
    // Entry fields are wider than the record's 8-bit slots. Example: browser 300 cannot be copied
    // into a record, so the default image is used.
    if (entry.browser > 0xFF || entry.browserVariant > 0xFF) {
        return store::kDefaultBrowserImage; // no record can name such a browser
    }
    // A blank record gives every other field its default; isLink is set because the registry
    // answers for link records.
    store::BookmarkRecord link = store::blankRecord();
    link.isLink = 1;
    link.browser = static_cast<std::uint8_t>(entry.browser);
    link.browserVariant = static_cast<std::uint8_t>(entry.browserVariant);
    return browsers_.browserIconIndex(&link, true);
}

QString LastVisitModel::rowTooltip(int row) const {
    const store::LastVisitEntry& entry = list_.entry(row);
    // The trimmed text goes on the first line and the address on the second; data() cuts the whole
    // tooltip to length.
    return entry.text.trimmed() + QLatin1Char('\n') + entry.address;
}

void LastVisitModel::visitRow(int row) {
    if (isRow(row) && open_) {
        // Without an opener set, a visit does nothing.
        open_(list_.entry(row));
    }
}

// Editing is always refused, in line with canEdit() returning false.
bool LastVisitModel::editRow(int) {
    return false;
}

bool LastVisitModel::deleteRow(int row) {
    if (!isRow(row)) {
        return false;
    }
    // The list's remove signals reach the view through followList().
    list_.removeRow(row);
    return true;
}

bool LastVisitModel::moveRowTo(int from, int to) {
    // The list's own answer is returned, so whether the row moved is decided there.
    return list_.moveRow(from, to);
}

} // namespace mv::panel
