#pragma once

#include <QByteArray>

namespace mv::foundation {

// A complete language file with every text the program shows, in the built-in wording of
// `languageId` (2052 Chinese, anything else English): UTF-8 with a byte-order mark, one section per
// text section, keys in catalogue order. Where one key serves two places, the first place's wording
// is written.
QByteArray languageTemplate(int languageId);

} // namespace mv::foundation
