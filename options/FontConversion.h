#pragma once

#include "options/FontSetting.h"

#include <QFont>

namespace mv::options {

// The one place where stored fonts and Qt fonts meet.
QFont toQFont(const StoredFont& stored);
StoredFont fromQFont(const QFont& font);

} // namespace mv::options
