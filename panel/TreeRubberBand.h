#pragma once

#include "panel/RubberBandSelection.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <vector>

namespace mv::store {
class BookmarkItem;
class BookmarkTree;
} // namespace mv::store

namespace mv::panel {

class CMultiTree;
class BandFrame;

// A rectangle selection drawn from empty space in the tree: the frame, the scrolling while the
// pointer is outside, and the marking rules of RubberBandSelection applied to the shown rows.
class TreeRubberBand : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 75;

    TreeRubberBand(CMultiTree& view, const store::BookmarkTree& tree, store::TreeViewState state);
    ~TreeRubberBand() override;

    void begin(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void move(const QPoint& position);
    // One step of the timer: scrolls while the pointer is outside the viewport.
    void tick();
    // The button that drew the band came up, or another window took the mouse.
    void finish();
    // Esc: the band ends and every mark goes.
    void cancel();

    bool isActive() const { return active_; }
    Qt::MouseButton button() const { return button_; }
    bool isShowing() const;
    const QTimer& timer() const { return timer_; }

Q_SIGNALS:
    void marksChanged();

private:
    void update();
    void scrollTowardsPointer();
    void end();
    QPoint contentOffset() const;

    CMultiTree& view_;
    const store::BookmarkTree& tree_;
    RubberBandSelection rules_;
    BandFrame* frame_;
    QTimer timer_;
    std::vector<store::BookmarkItem*> shown_;
    QPoint pressInContent_;
    QPoint pointer_;
    Qt::MouseButton button_ = Qt::NoButton;
    bool active_ = false;
};

} // namespace mv::panel
