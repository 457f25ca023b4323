#pragma once

#include <QLocale>

class QTranslator;

namespace mv::widgets {

// Qt's own texts (standard buttons, the file and font dialogs, input checks) in the language of
// `locale`, as the program's own texts are, from the translations Qt installs
// (qt6-translations-l10n on Debian). Returns the translator it installed, owned by the
// application; none when Qt has no translation for that language (English needs none).
QTranslator* installQtTranslations(const QLocale& locale);

} // namespace mv::widgets
