#pragma once

#include <functional>

class QMenu;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::capture {

// The small menu of the tray icon and the float window: open the panel (with its hot key), the
// float window (tray only), settings, about, exit. Built anew each time it opens, so it always
// shows the current language and hot keys.
void fillPopupMenu(QMenu& menu, const foundation::AppContext& context, bool fromTray, bool floatWindowVisible,
                   const std::function<void(int command)>& run);

} // namespace mv::capture
