#pragma once

#include <QEvent>
#include <QVariant>

#include <cstdint>

namespace mv::foundation {

// The program's private messages keep their numbers; they travel between threads as one event
// type posted with QCoreApplication::postEvent.
inline constexpr int WM_SEARCH_KEEP_FOCUS = 0x421;
inline constexpr int WM_POST_START = 0x458;
inline constexpr int WM_UPDATE_RESULT = 0x459;
inline constexpr int WM_HANDOVER = 0x460;
inline constexpr int WM_GRAB_URL = 0x468;
inline constexpr int WM_CAPTION_BUTTON = 0x764;
inline constexpr int WM_TRAY_CALLBACK = 0xA88;
// The link check's rows, progress lines and end, posted from its worker threads.
inline constexpr int WM_CHECK_ROW = 0x470;
inline constexpr int WM_CHECK_LINE = 0x471;
inline constexpr int WM_CHECK_DONE = 0x472;

class AppMessageEvent : public QEvent {
public:
    static QEvent::Type eventType();

    AppMessageEvent(int message, std::uintptr_t wParam, std::intptr_t lParam, QVariant payload = {})
        : QEvent(eventType()), message_(message), wParam_(wParam), lParam_(lParam), payload_(std::move(payload)) {}

    int message() const { return message_; }
    std::uintptr_t wParam() const { return wParam_; }
    std::intptr_t lParam() const { return lParam_; }
    const QVariant& payload() const { return payload_; }

private:
    int message_;
    std::uintptr_t wParam_;
    std::intptr_t lParam_;
    QVariant payload_;
};

// Posts a message to a receiver on its own thread; safe from any thread.
void postAppMessage(QObject* receiver, int message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0,
                    QVariant payload = {});

// What a WM_GRAB_URL asks the frame for, in its wParam; the capture layer sends it and handles it
// when the frame hands it back, and the frame itself toggles the panel.
enum class GrabRequest : std::uintptr_t {
    Window = 1,   // the page of the window in lParam (0: the one the user worked in before)
    LastDrop = 2, // the drop last taken
    TogglePanel = 3,
};

inline void postGrabRequest(QObject* frame, GrabRequest request, std::intptr_t window = 0) {
    postAppMessage(frame, WM_GRAB_URL, static_cast<std::uintptr_t>(request), window);
}

} // namespace mv::foundation
