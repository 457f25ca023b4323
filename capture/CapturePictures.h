#pragma once

#include <QBitmap>
#include <QIcon>
#include <QPixmap>
#include <optional>

namespace mv::capture {

// What a grab ended with, as the float window and the tray show it for a moment.
enum class GrabFeedback { Added, AlreadyPresent, Failed };

// The float window's 40 x 40 picture: at rest, or after a grab. Drawn on magenta, the colour that
// stays transparent.
QPixmap floatPicture(std::optional<GrabFeedback> feedback);
// The window shape: every pixel of the picture that is not magenta.
QBitmap pictureMask(const QPixmap& picture);
// The tray icon at rest or after a grab.
QIcon trayIcon(std::optional<GrabFeedback> feedback);

} // namespace mv::capture
