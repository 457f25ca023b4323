/*
 * Maps a locale to a Windows language id and picks the built-in wording for it. LocalisedTexts
 * resolves every catalogue text once, when it is made, into a vector indexed by Text. That vector
 * is never changed afterwards.
 */
#include "foundation/LocalisedText.h"

#include "foundation/CIniReader.h"

#include <QFileInfo>

namespace mv::foundation {

int languageIdFor(const QLocale& locale) {
    if (locale.language() == QLocale::Chinese) {
        // Chinese in any other territory falls through to English.
        if (locale.territory() == QLocale::China) {
            return kLanguageChinaChinese;
        }
        if (locale.territory() == QLocale::Taiwan) {
            return kLanguageTaiwanChinese;
        }
    }
    return kLanguageEnglish;
}

int systemLanguageId() {
    return languageIdFor(QLocale::system());
}

bool chineseDefaults() {
    return systemLanguageId() == kLanguageChinaChinese;
}

QString builtInText(Text id, int languageId) {
    const TextEntry& entry = textEntry(id);
    // Only 2052 selects the Chinese wording; 1028 gets the English one.
    return QString::fromUtf16(languageId == kLanguageChinaChinese ? entry.chinese : entry.english);
}

LocalisedTexts::LocalisedTexts() : LocalisedTexts(QString()) {}

LocalisedTexts::LocalisedTexts(const QString& languageFile, int languageId)
    : languageFile_(languageFile), languageId_(languageId) {
    // One read of the file serves every text.
    const QString content =
        languageFile.isEmpty()
            ? QString()
            : CIniReader(languageFile, QStringLiteral("-"), QFileInfo(languageFile).absolutePath()).content();
    // The reader is used only to read the file; each text is looked up in its own section, so the
    // reader's "-" section plays no part.
    const auto entries = allTexts();
    texts_.reserve(entries.size());
    for (const TextEntry& entry : entries) {
        const QString fallback = builtInText(entry.id, languageId);
        const QString key = textKey(entry);
        // Texts without a key, and every text when the file is empty or missing, keep the built-in
        // wording.
        texts_.push_back(content.isEmpty() || key.isEmpty()
                             ? fallback
                             : lookUpIniValue(content, sectionName(entry.section), key, fallback));
    }
}

QString LocalisedTexts::text(Text id) const {
    // at() throws for an id beyond the catalogue.
    return texts_.at(static_cast<std::size_t>(id));
}

} // namespace mv::foundation
