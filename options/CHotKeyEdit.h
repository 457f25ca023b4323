#pragma once

#include "options/HotKeyMatch.h"

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace mv::options {

// Takes the key presses the program's global hot-key source sees (a virtual key and the modifiers
// held), on the user-interface thread.
using KeyConsumer = std::function<void(std::uint32_t virtualKey, bool shift, bool control, bool alt)>;
// Hands every key press to the consumer instead of matching the hot keys; an empty consumer
// returns the presses to the hot keys.
using KeyCaptureRouter = std::function<void(KeyConsumer)>;

// The edit of one hot key on the options page. While it has the focus every key press goes to it
// (rather than grabbing a page or opening the panel) and becomes its hot key; it shows the key's
// name and cannot be typed in.
class CHotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CHotKeyEdit(KeyCaptureRouter router, QWidget* parent = nullptr);
    ~CHotKeyEdit() override;
    CHotKeyEdit(const CHotKeyEdit&) = delete;
    CHotKeyEdit& operator=(const CHotKeyEdit&) = delete;

    const HotKey& hotKey() const { return hotKey_; }
    void setHotKey(const HotKey& hotKey);
    bool isCapturing() const { return capturing_; }

    // A key press the capture delivered.
    void takeKey(std::uint32_t virtualKey, bool shift, bool control, bool alt);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setCapturing(bool on);

    KeyCaptureRouter router_;
    HotKey hotKey_;
    bool capturing_ = false;
};

} // namespace mv::options
