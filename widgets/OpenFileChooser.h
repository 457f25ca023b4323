#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace mv::widgets {

// An open-file dialog: the chosen file, empty when the user cancelled. `start` is a folder, or a
// file to propose. Windows take one through their constructor so that tests choose instead.
using OpenFileChooser = std::function<QString(QWidget* parent, const QString& start, const QStringList& nameFilters)>;

// The desktop's file dialog.
QString chooseOpenFile(QWidget* parent, const QString& start, const QStringList& nameFilters);

} // namespace mv::widgets
