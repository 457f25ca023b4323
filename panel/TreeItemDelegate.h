#pragma once

#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

// The mark of a hot item on its icon in the tree, and where it goes on an icon.
inline constexpr QColor kHotEmblemFill{0xf5, 0xb4, 0x00};
inline constexpr QColor kHotEmblemRim{0x5a, 0x3e, 0x00};
QRect hotEmblemRect(const QRect& icon);
void paintHotEmblem(QPainter& painter, const QRect& icon);

class BookmarkTreeModel;

// Paints a row of the bookmark tree from the tree's own state (marks, focus) rather than from
// the view's selection, and edits a title in place.
class TreeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using RenameHook = std::function<void(store::BookmarkItem* item, const QString& text)>;

    // Where the icon and the label of a row stand inside the item's rectangle.
    struct Layout {
        QRect icon;
        QRect label;
    };
    static Layout layout(const QRect& itemRect, const QFontMetrics& metrics, const QString& text);
    static int rowHeight(const QFontMetrics& metrics);

    TreeItemDelegate(const store::BookmarkTree& tree, const BookmarkTreeModel& model, const widgets::IconList& icons,
                     QObject* parent = nullptr);

    // Called with the edited text when an in-place rename is confirmed.
    void setRenameHook(RenameHook hook) { renameHook_ = std::move(hook); }
    // The row a drag would drop onto; painted like a marked row.
    void setDropHighlight(const store::BookmarkItem* item) { dropHighlight_ = item; }
    const store::BookmarkItem* dropHighlight() const { return dropHighlight_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    const store::BookmarkTree& tree_;
    const BookmarkTreeModel& model_;
    const widgets::IconList& icons_;
    RenameHook renameHook_;
    const store::BookmarkItem* dropHighlight_ = nullptr;
};

} // namespace mv::panel
