/*
 * Pointer sends synthetic mouse events straight to a widget, stamped by its own clock, and
 * remembers which buttons are down. TreeWidgetTest builds the shared seven-item tree, shows a
 * CMultiTree over it and turns a title plus a hit region into a viewport point. The pointer starts
 * with no target and is only aimed at the viewport once the view is shown.
 */
#include "panel/TreeWidgetSupport.h"

#include "panel/TreeItemDelegate.h"
#include "store/TreeTestSupport.h"

#include <QApplication>
#include <QTest>

namespace mv::test {

void Pointer::send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // held_ gives the buttons currently down, so a move during a press reports them; the global
    // position is mapped from the target.
    QMouseEvent event(type, at, target_->mapToGlobal(at), button, held_, modifiers);
    // Each event is one millisecond after the previous one, plus whatever wait has added.
    event.setTimestamp(static_cast<quint64>(++time_));
    QApplication::sendEvent(target_, &event);
}

void Pointer::press(const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The button joins held_ before the press is sent, so the press already reports it as down,
    // and leaves before the release is sent.
    held_ |= button;
    send(QEvent::MouseButtonPress, at, button, modifiers);
}

void Pointer::move(const QPoint& at, Qt::KeyboardModifiers modifiers) {
    send(QEvent::MouseMove, at, Qt::NoButton, modifiers);
}

void Pointer::release(const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    held_ &= ~Qt::MouseButtons(button);
    send(QEvent::MouseButtonRelease, at, button, modifiers);
}

void Pointer::click(const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    press(at, button, modifiers);
    release(at, button, modifiers);
}

void Pointer::doubleClick(const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // Press, release, double-click, release: the double-click event arrives with the button held
    // again and is followed by its own release.
    click(at, button, modifiers);
    held_ |= button;
    send(QEvent::MouseButtonDblClick, at, button, modifiers);
    release(at, button, modifiers);
}

TreeWidgetTest::TreeWidgetTest() {
    buildTree(tree(), {"A", "  A1", "  A2", "B", "C", "  C1", "D"});
    expand(tree(), {"A"});
    view = std::make_unique<panel::CMultiTree>(document, *context, *icons);
    view->resize(320, 400);
    view->show();
    // Row rectangles used by at() are only meaningful once the view is shown and laid out.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Replaces the target-less pointer now that the viewport exists.
    pointer = Pointer(view->viewport());
}

TreeWidgetTest::~TreeWidgetTest() = default;

QPoint TreeWidgetTest::at(const std::string& title, panel::TreeHitRegion region) {
    const QRect row = view->visualRect(view->indexOf(item(title)));
    // The delegate's layout with the same title text places label and icon where the row paints
    // them.
    const panel::TreeItemDelegate::Layout parts =
        panel::TreeItemDelegate::layout(row, view->fontMetrics(), QString::fromStdString(title));
    switch (region) {
    case panel::TreeHitRegion::Label:
        return parts.label.center();
    case panel::TreeHitRegion::Icon:
        return parts.icon.center();
    case panel::TreeHitRegion::Button:
        // The expand button sits half an indentation left of the row's left edge, the indent
        // region a full indentation plus two pixels left.
        return {row.left() - view->indentation() / 2, row.center().y()};
    case panel::TreeHitRegion::Indent:
        return {row.left() - view->indentation() - 2, row.center().y()};
    case panel::TreeHitRegion::Right:
        return {view->viewport()->width() - 4, row.center().y()};
    case panel::TreeHitRegion::Nowhere:
        break;
    }
    // Nowhere falls through to the empty-space point.
    return emptySpace();
}

QPoint TreeWidgetTest::emptySpace() const {
    // 40 pixels in and 4 above the viewport's bottom, which is below the last row as long as every
    // row fits in the view's height.
    return {40, view->viewport()->height() - 4};
}

} // namespace mv::test
