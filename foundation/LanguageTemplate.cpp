/*
 * Walks the text catalogue once for each section in a fixed order. Each key's built-in wording is
 * written once per section, under a header comment that explains how to use the file. A UTF-8
 * byte-order mark is put in front, so decodeIniBytes reads the result as UTF-8.
 */
#include "foundation/LanguageTemplate.h"

#include "foundation/LocalisedText.h"
#include "foundation/TextCatalogue.h"

#include <QSet>
#include <QString>

namespace mv::foundation {

QByteArray languageTemplate(int languageId) {
    QString out = QStringLiteral("; Markvault Lite language file. Copy it, translate the texts after the\n"
                                 "; equals signs and load it with Tools > Language > Load language file.\n"
                                 "; A missing key shows the built-in text; texts are cut at 255 characters.\n");
    for (const TextSection section :
         {TextSection::Menu, TextSection::Panel, TextSection::Message, TextSection::Tooltip, TextSection::Prompt}) {
        out += QStringLiteral("\n[%1]\n").arg(sectionName(section));
        // The set is emptied for each section, so one key can appear in two different sections.
        QSet<QString> written;
        for (const TextEntry& entry : allTexts()) {
            const QString key = textKey(entry);
            if (entry.section != section || written.contains(key)) {
                continue;
            }
            written.insert(key);
            // Readers trim values, so a text with blanks at either end is written in quotes.
            const QString text = builtInText(entry.id, languageId);
            // " OK" is written as "\" OK\""; the reader's unquoting restores the blanks after
            // trimming.
            const bool padded = text != text.trimmed();
            out += QStringLiteral("%1=%2\n").arg(key, padded ? QLatin1Char('"') + text + QLatin1Char('"') : text);
        }
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace mv::foundation
