#include "options/CHotKeyEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace mv::options {

CHotKeyEdit::CHotKeyEdit(KeyCaptureRouter router, QWidget* parent) : QLineEdit(parent), router_(std::move(router)) {
    // The text is the key's name; typing never changes it.
    setReadOnly(true);
}

CHotKeyEdit::~CHotKeyEdit() {
    setCapturing(false);
}

void CHotKeyEdit::setHotKey(const HotKey& hotKey) {
    hotKey_ = hotKey;
    setText(hotKeyName(hotKey));
}

void CHotKeyEdit::takeKey(std::uint32_t virtualKey, bool shift, bool control, bool alt) {
    if (const std::optional<HotKey> captured = capturedHotKey(KeyPress{virtualKey, shift, control, alt})) {
        setHotKey(*captured);
        selectAll();
    }
}

void CHotKeyEdit::setCapturing(bool on) {
    if (on == capturing_) {
        return;
    }
    capturing_ = on;
    if (!router_) {
        return;
    }
    if (on) {
        router_([edit = QPointer<CHotKeyEdit>(this)](std::uint32_t virtualKey, bool shift, bool control, bool alt) {
            if (edit) {
                edit->takeKey(virtualKey, shift, control, alt);
            }
        });
    } else {
        router_({});
    }
}

void CHotKeyEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    setCapturing(true);
}

void CHotKeyEdit::focusOutEvent(QFocusEvent* event) {
    setCapturing(false);
    QLineEdit::focusOutEvent(event);
}

void CHotKeyEdit::keyPressEvent(QKeyEvent* event) {
    // The key reaches the edit through the capture; here it is only kept from the dialog, where
    // Escape and Enter would close it.
    event->accept();
}

void CHotKeyEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        selectAll();
    }
}

void CHotKeyEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

} // namespace mv::options
