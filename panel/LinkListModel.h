#pragma once

#include <QAbstractListModel>

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

// The rows of a link list — the hot list or the last-visited list — and what the user can do to
// one of them. The list widget is the same for both; what differs lives in the two models.
class LinkListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit LinkListModel(const widgets::IconList& icons, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The hot list edits its rows' bookmarks; the last-visited list only opens its links.
    virtual bool canEdit() const = 0;
    virtual void visitRow(int row) = 0;
    // True when the bookmark was changed.
    virtual bool editRow(int row) = 0;
    // True when the row went.
    virtual bool deleteRow(int row) = 0;
    // Moves a row so that it ends at `to`; true when it moved.
    virtual bool moveRowTo(int from, int to) = 0;

protected:
    bool isRow(int row) const { return row >= 0 && row < rowCount(); }
    virtual QString rowText(int row) const = 0;
    virtual int rowImage(int row) const = 0;
    virtual QString rowTooltip(int row) const = 0;

private:
    const widgets::IconList& icons_;
};

} // namespace mv::panel
