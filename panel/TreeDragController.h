#pragma once

#include "panel/TreeDragVisuals.h"
#include "panel/TreeDropRules.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

class CMultiTree;
class TreeExpansion;
class TreeItemDelegate;
class TreeSelection;

// Moving the marked items of the tree by dragging them with the left button: the picture that
// follows the pointer, the pointer shapes, the scrolling at the edges, the folders that open
// under a lingering pointer, and the drop. The items move inside the tree (the same items with
// the same records), never through a serialised copy.
class TreeDragController : public QObject {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 60;

    struct Parts {
        store::BookmarkDocument& document;
        TreeSelection& selection;
        TreeExpansion& expansion;
        TreeItemDelegate& delegate;
        const widgets::IconList& icons;
        const foundation::AppContext& context;
    };

    TreeDragController(CMultiTree& view, Parts parts);
    ~TreeDragController() override;

    // Every left press on the tree; a drag must start later than kDragDelayMs after it.
    void notePress(qint64 timestamp) { pressTime_ = timestamp; }
    // The pointer left the press point on `item`; false when no drag starts.
    bool begin(store::BookmarkItem* item, qint64 timestamp, const QPoint& globalPosition);
    void move(const QPoint& position, const QPoint& globalPosition);
    // The left button came up: the items move if the target allows. True when the database changed.
    bool drop();
    // One step of the scroll timer.
    void scrollStep();

    bool isDragging() const { return dragging_; }
    bool isScrolling() const { return scrollTimer_.isActive(); }
    int scrollDirection() const { return scrollDirection_; }
    DropMode mode() const { return mode_; }
    const QWidget* imageWindow() const { return image_.get(); }

Q_SIGNALS:
    void marksChanged();
    // A drop moved nothing because the items would have nested deeper than the tree allows.
    void nestingLimitReached();

private:
    void followEdges(const QPoint& position);
    void setMode(DropMode mode);
    void end();

    CMultiTree& view_;
    Parts parts_;
    DropCursors cursors_;
    std::unique_ptr<DragImageWindow> image_;
    HoverExpansion hover_;
    QTimer scrollTimer_;
    int scrollDirection_ = 0;
    qint64 pressTime_ = 0;
    // Handles: the items may go while they are dragged or aimed at.
    std::uint32_t dragged_ = 0;
    std::uint32_t target_ = 0;
    DropMode mode_ = DropMode::None;
    bool several_ = false;
    bool dragging_ = false;
};

} // namespace mv::panel
