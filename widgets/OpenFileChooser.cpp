/*
 * Supplies the default OpenFileChooser using the desktop's dialog with no caption. Filters are
 * joined with ";;", the separator QFileDialog expects.
 */
#include "widgets/OpenFileChooser.h"

#include <QFileDialog>

namespace mv::widgets {

QString chooseOpenFile(QWidget* parent, const QString& start, const QStringList& nameFilters) {
    return QFileDialog::getOpenFileName(parent, QString(), start, nameFilters.join(QStringLiteral(";;")));
}

} // namespace mv::widgets
