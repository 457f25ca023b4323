#pragma once

#include "store/DocumentCommands.h"

#include <QString>

namespace mv::foundation {
class LocalisedTexts;
} // namespace mv::foundation

namespace mv::shell {

// A step of the undo history as Undo and Redo name it: "Delete 3 items", "Import bookmarks 120 items".
QString stepText(const foundation::LocalisedTexts& texts, store::StepName name);

} // namespace mv::shell
