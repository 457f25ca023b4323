#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets
namespace mv::shell {

// What the "Load skin" dialog offers: our skins are Qt style sheets.
QStringList skinNameFilters();

// "Load skin" with a file the user chose: a style sheet becomes the program's skin and is
// remembered; a file that is no style sheet puts the built-in skin back and tells the user why.
// False in that case.
bool loadSkinFile(foundation::AppContext& context, widgets::MessageBoxes& messages, const QString& path,
                  QWidget* parent);

} // namespace mv::shell
