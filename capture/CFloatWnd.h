#pragma once

#include "capture/CapturePictures.h"

#include <QWidget>
#include <functional>
#include <optional>

class QMenu;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::capture {

struct DropInfo;

// The small picture that floats above every window: a double click grabs the page of the window
// the user came from, Ctrl + double click shows or hides the panel, a drag moves it, the right
// button opens the short menu, and links dropped on it are grabbed.
class CFloatWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{40, 40};

    struct Hooks {
        std::function<void()> grab;
        std::function<void()> togglePanel;
        std::function<void(QMenu&)> fillMenu;
        std::function<void()> hovered; // the pointer came over the window
        std::function<void()> left;    // and went again
        std::function<void(const DropInfo&)> dropped;
        std::function<void()> dragEntered;
    };

    CFloatWnd(foundation::AppContext& context, Hooks hooks);

    void showPicture(std::optional<GrabFeedback> feedback);
    std::optional<GrabFeedback> picture() const { return picture_; }
    // The transparency setting, 0 (invisible) to 255 (opaque); anything else shows it opaque.
    void applyTransparency(std::uint32_t alpha);
    void retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    foundation::AppContext& context_;
    Hooks hooks_;
    QPixmap pixmap_;
    std::optional<GrabFeedback> picture_;
    // Where the left button went down; a move starts once the pointer leaves it, so that a
    // click and a double click stay clicks.
    std::optional<QPoint> pressedAt_;
};

} // namespace mv::capture
