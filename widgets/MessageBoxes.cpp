/*
 * Implements the default message box: it maps the kind to a Qt icon and offers Yes and No for
 * questions, OK for everything else.
 */
#include "widgets/MessageBoxes.h"

#include <QMessageBox>

namespace mv::widgets {
namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::NoIcon;
}

} // namespace

bool MessageBoxes::show(MessageKind kind, const QString& text, QWidget* parent) {
    const auto buttons = kind == MessageKind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(iconOf(kind), QStringLiteral("Markvault Lite"), text, buttons, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Any result other than No counts as true, so a box that is not a question always returns
    // true.
    return box.exec() != QMessageBox::No;
}

} // namespace mv::widgets
