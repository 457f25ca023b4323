#include "capture/CapturePictures.h"

#include "widgets/ProgramIcon.h"

#include <QImage>
#include <QPainter>

namespace mv::capture {
namespace {

constexpr int kPictureSize = 40;
constexpr QRgb kMagenta = 0xFFFF00FF;

QColor colourOf(std::optional<GrabFeedback> feedback) {
    if (!feedback) {
        return widgets::kRestingBlue;
    }
    switch (*feedback) {
    case GrabFeedback::Added:
        return {0x2E, 0x9E, 0x44};
    case GrabFeedback::AlreadyPresent:
        return {0xE0, 0x9A, 0x1A};
    case GrabFeedback::Failed:
        return {0xD6, 0x3B, 0x30};
    }
    return widgets::kRestingBlue;
}

} // namespace

QPixmap floatPicture(std::optional<GrabFeedback> feedback) {
    // Hard edges: a shaped window has no partial transparency, so the ribbon is drawn without
    // smoothing its outline onto the magenta it is cut from.
    QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
    image.fill(kMagenta);
    QImage ribbon = widgets::bookmarkRibbon(kPictureSize, colourOf(feedback)).toImage();
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const QRgb pixel = ribbon.pixel(x, y);
            if (qAlpha(pixel) >= 128) {
                image.setPixel(x, y, qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) | 0xFF000000U);
            }
        }
    }
    return QPixmap::fromImage(image);
}

QBitmap pictureMask(const QPixmap& picture) {
    // For a pixmap, MaskInColor makes the pixels of that colour the transparent ones.
    return picture.createMaskFromColor(QColor::fromRgb(kMagenta), Qt::MaskInColor);
}

QIcon trayIcon(std::optional<GrabFeedback> feedback) {
    return widgets::ribbonIcon(colourOf(feedback));
}

} // namespace mv::capture
