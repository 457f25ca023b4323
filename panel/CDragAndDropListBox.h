#pragma once

#include "panel/ListDrag.h"

#include <QListView>
#include <QTimer>

class QMenu;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::panel {

class LinkListModel;

// The hot list and the last-visited list of the panel: rows of links with their browser icons that
// can be visited, edited (hot list), deleted and reordered with the keyboard or by dragging a row
// to its new place. What a row is and what acting on it means is the model's business.
class CDragAndDropListBox : public QListView {
    Q_OBJECT
public:
    CDragAndDropListBox(LinkListModel& model, const foundation::AppContext& context, QWidget* parent = nullptr);

    // On for the hot list, whose rows are bookmarks that can be edited.
    bool isHotMode() const;
    int selectedRow() const;
    void selectRow(int row);
    int rowHeight() const;
    // Shows only the first `limit` rows (the option's list count); the rows past it are kept,
    // hidden, and come back when the limit grows.
    void setRowLimit(int limit);
    // The rows shown: the model's, up to the limit.
    int shownRowCount() const;

    // The view's commands for the list of the current tab; each says whether it changed something.
    void visitSelected();
    bool editSelected();
    bool deleteSelected();
    bool moveSelectedUp() { return moveSelected(-1); }
    bool moveSelectedDown() { return moveSelected(+1); }

    // The right button's menu; its commands act on the selected row.
    void fillContextMenu(QMenu& menu);
    QString toolTipAt(const QPoint& viewportPosition) const;

    const ListDrag& drag() const { return drag_; }
    // The period of automatic scrolling while a drag is outside the list; 0 when it is not running.
    int autoScrollPeriod() const { return scrollTimer_.isActive() ? scrollTimer_.interval() : 0; }

Q_SIGNALS:
    // A row went; the view marks the document modified, so the list is saved with it.
    void rowDeleted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int rowAt(const QPoint& position) const;
    void applyRowLimit();
    bool moveSelected(int step);
    void editRow(int row);
    void showContextMenu(const QPoint& globalPosition);
    void followPointer(const QPoint& position);
    void runAutoScroll(int step, int interval);
    void stopAutoScroll();
    void autoScrollStep();
    void setTarget(int target);
    void drop();
    QRect insertionMark() const;

    LinkListModel& model_;
    const foundation::AppContext& context_;
    ListDrag drag_;
    QTimer scrollTimer_;
    int scrollStep_ = 0;
    int rowLimit_ = -1; // none
};

} // namespace mv::panel
