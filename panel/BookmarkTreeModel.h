#pragma once

#include <QAbstractItemModel>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::panel {

// The bookmark tree as a Qt item model: one column, the title for display and the icon-list
// index as ImageRole. It only translates the tree's own change announcements.
class BookmarkTreeModel : public QAbstractItemModel {
public:
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit BookmarkTreeModel(const store::BookmarkTree& tree, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    store::BookmarkItem* itemAt(const QModelIndex& index) const;
    QModelIndex indexOf(const store::BookmarkItem* item) const;

private:
    const store::BookmarkTree& tree_;
};

} // namespace mv::panel
