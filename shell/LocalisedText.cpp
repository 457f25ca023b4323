/*
 * Picks the language of the shown texts. A language file path is shared by all threads, and the
 * built-in wording is chosen from the system locale whenever the file has no entry.
 * LanguageCommands changes both the remembered path and the current one, then calls the refresh
 * hook so the new texts are read.
 */
#include "shell/LocalisedText.h"

#include "options/RememberedPaths.h"
#include "shell/CIniReader.h"
#include "shell/GuardedValue.h"


namespace mv::shell {
namespace {

// A function-local static, so the guarded path exists from its first use on.
GuardedValue<QString>& languageFile() {
    static GuardedValue<QString> path;
    return path;
}

} // namespace

int languageIdFor(const QLocale& locale) {
    if (locale.language() == QLocale::Chinese) {
        // Chinese of any other territory gets English, 1033.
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
    // Only 2052 gets the Chinese wording; 1028, like any other id, gets the English.
    return QString::fromUtf16(languageId == kLanguageChinaChinese ? entry.chinese : entry.english);
}

QString currentLanguageFile() { return languageFile().get(); }

void setCurrentLanguageFile(const QString& path) { languageFile().set(path); }

QString localText(Text id) {
    const TextEntry& entry = textEntry(id);
    const QString fallback = builtInText(id, systemLanguageId());
    // A number of 0 means the text has no language-file key, so only the built-in wording applies.
    if (entry.number == 0) {
        return fallback;
    }
    return CIniReader(currentLanguageFile(), sectionName(entry.section), true).text(entry.number, fallback);
}

void LanguageCommands::applyStoredLanguage() {
    setCurrentLanguageFile(paths_.read(options::FileKind::Language));
}

void LanguageCommands::loadLanguageFile(const QString& path) {
    paths_.write(options::FileKind::Language, path);
    setCurrentLanguageFile(path);
    refresh();
}

void LanguageCommands::useDefault() {
    setCurrentLanguageFile(QString());
    paths_.forget(options::FileKind::Language);
    refresh();
}

void LanguageCommands::refresh() {
    if (refresh_) {
        refresh_();
    }
}

} // namespace mv::shell
