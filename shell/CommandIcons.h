#pragma once

#include <QIcon>

class QStyle;

namespace mv::shell {

// The picture of a toolbar button: the desktop theme's icon when it has one, else the style's
// standard picture, else a drawn symbol, so that every button shows something on a bare desktop.
QIcon commandIcon(int command, const QStyle& style);

} // namespace mv::shell
