#include "widgets/PasswordField.h"

#include "platform/Secrets.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>

namespace mv::widgets {
namespace {

// Drawn rather than taken from the icon theme, which a bare desktop may not have.
QIcon eyeIcon(bool crossed, const QColor& colour) {
    constexpr int kSize = 16;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.3));
    QPainterPath outline;
    outline.moveTo(1.5, 8);
    outline.quadTo(8, 1, 14.5, 8);
    outline.quadTo(8, 15, 1.5, 8);
    painter.drawPath(outline);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(8, 8), 2.2, 2.2);
    if (crossed) {
        painter.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return QIcon(pixmap);
}

} // namespace

PasswordField::PasswordField(QWidget* parent)
    : QLineEdit(parent), reveal_(addAction(QIcon(), QLineEdit::TrailingPosition)) {
    reveal_->setCheckable(true);
    connect(reveal_, &QAction::toggled, this, &PasswordField::setRevealed);
    setRevealed(false);
}

bool PasswordField::isRevealed() const {
    return echoMode() == QLineEdit::Normal;
}

void PasswordField::setRevealed(bool revealed) {
    setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    reveal_->setChecked(revealed);
    // The icon shows what a click will do.
    reveal_->setIcon(eyeIcon(revealed, palette().color(QPalette::Text)));
}

void PasswordField::wipe() {
    QString held = text();
    // The field lets go of its text and of its undo steps (clear() would keep them), and with them
    // of what it draws (shown in clear, the drawn text shares the buffer), so that unless somebody
    // else still shares it, `held` is the buffer's last holder and is written over in place before
    // the buffer goes back to the allocator.
    setText(QString());
    setRevealed(false);
    platform::wipe(held);
}

} // namespace mv::widgets
