#pragma once

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include <vector>

class QFont;

namespace mv::store {
class BookmarkItem;
}

namespace mv::widgets {
class IconList;
} // namespace mv::widgets

namespace mv::panel {

enum class DropMode;

// The picture that follows the pointer while items are dragged: one row per item, its icon
// and its title, black on a see-through background.
QPixmap treeDragImage(const std::vector<store::BookmarkItem*>& items, const widgets::IconList& icons,
                      const QFont& font);

// The pointer shapes of the drop modes, drawn by the program itself.
class DropCursors {
public:
    DropCursors();
    const QCursor& cursor(DropMode mode) const;

private:
    QCursor before_;
    QCursor into_;
    QCursor noDrop_;
    QCursor arrow_;
};

// A window without frame or input that shows the drag image beside the pointer.
class DragImageWindow : public QWidget {
public:
    // The picture's top-left corner stands this far right of and below the pointer.
    static constexpr int kOffset = 15;

    explicit DragImageWindow(const QPixmap& image);
    void follow(const QPoint& globalPointer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
};

} // namespace mv::panel
