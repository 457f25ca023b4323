#pragma once

#include "foundation/AppContext.h"
#include "store/BookmarkDocument.h"
#include "support/TestHome.h"
#include "widgets/IconList.h"
#include "widgets/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <memory>

class QWidget;

namespace mv::test {

// The path the fake PATH lookup gives for Firefox, the one browser a panel test finds installed.
inline const QString kFirefoxPath = QStringLiteral("/opt/test/firefox");

// Widget tests need a QApplication; without a display named for them they draw off screen.
void ensureWidgets();

// A mouse event sent straight to a widget, with the buttons held during a move: what a real
// drag delivers, without the window system in between.
void sendMouse(QWidget* widget, int type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {});

// The `length` UTF-16 characters that lie at `address` now, read through /proc/self/mem rather than
// through the pointer, so that memory already given back to the allocator can be looked at: where a
// password's buffer was, after it was wiped.
QString charactersAt(const void* address, qsizetype length);

// Message boxes that are only noted, never shown.
class RecordingMessages : public widgets::MessageBoxes {
public:
    struct Shown {
        widgets::MessageKind kind;
        QString text;
    };
    bool show(widgets::MessageKind kind, const QString& text, QWidget*) override {
        shown.push_back({kind, text});
        return true;
    }
    std::vector<Shown> shown;
};

// The program's context in a temporary home: Firefox installed, no custom browsers, the built-in
// texts, nothing opened or played; and an empty document.
class PanelTest : public testing::Test {
protected:
    PanelTest();

    TestHome home;
    std::unique_ptr<foundation::AppContext> context;
    std::unique_ptr<widgets::IconList> icons;
    store::BookmarkDocument document;
};

} // namespace mv::test
