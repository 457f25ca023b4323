#pragma once

#include "panel/CMultiTree.h"
#include "panel/PanelTestSupport.h"
#include "panel/TreeStateSupport.h"
#include "support/MutableTree.h"

#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

namespace mv::test {

// Mouse events with a clock of their own, so that the delays the tree measures between a press
// and a drag are set by the test instead of by how fast it runs.
class Pointer {
public:
    explicit Pointer(QWidget* target) : target_(target) {}

    void press(const QPoint& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void move(const QPoint& at, Qt::KeyboardModifiers modifiers = {});
    void release(const QPoint& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(const QPoint& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    // Lets time pass on the events' clock.
    void wait(qint64 milliseconds) { time_ += milliseconds; }

private:
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QWidget* target_;
    Qt::MouseButtons held_;
    qint64 time_ = 100000;
};

// A shown CMultiTree over the document of a PanelTest, with A open and C closed:
// A(A1,A2), B, C(C1), D.
class TreeWidgetTest : public PanelTest {
protected:
    TreeWidgetTest();
    ~TreeWidgetTest() override;

    store::BookmarkTree& tree() { return mv::test::mutableTree(document); }
    store::BookmarkItem* item(const std::string& title) { return named(tree(), title); }
    // A point on a part of an item's row, in viewport coordinates.
    QPoint at(const std::string& title, panel::TreeHitRegion region);
    // Below the last row.
    QPoint emptySpace() const;
    QWidget* viewport() const { return view->viewport(); }

    std::unique_ptr<panel::CMultiTree> view;
    Pointer pointer{nullptr};
};

} // namespace mv::test
