#pragma once

#include <QByteArray>

namespace mv::shell {

// A complete language file with every text that has a language-file key, in the built-in wording
// of `languageId` (2052 Chinese, anything else English): UTF-8 with a byte-order mark, one section
// per text section. Where one key serves two places, the first place's wording is written.
QByteArray languageTemplate(int languageId);

} // namespace mv::shell
