#pragma once

class QWidget;

namespace mv::widgets {

// Puts a top-level window in the middle of its screen's work area: dialogs stand there rather than
// over the panel, which may sit docked at a screen edge.
void centreOnScreen(QWidget& window);

} // namespace mv::widgets
