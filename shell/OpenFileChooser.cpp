/*
 * Shows the platform's open-file dialog, its filters joined by ";;" as QFileDialog expects; empty
 * when cancelled.
 */
#include "shell/OpenFileChooser.h"

#include <QFileDialog>

namespace mv::shell {

QString chooseOpenFile(QWidget* parent, const QString& start, const QStringList& nameFilters) {
    return QFileDialog::getOpenFileName(parent, QString(), start, nameFilters.join(QStringLiteral(";;")));
}

} // namespace mv::shell
