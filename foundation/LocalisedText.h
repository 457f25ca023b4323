#pragma once

#include "foundation/TextCatalogue.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace mv::foundation {

inline constexpr int kLanguageChinaChinese = 2052;
inline constexpr int kLanguageTaiwanChinese = 1028;
inline constexpr int kLanguageEnglish = 1033;

// The Windows language identifier a locale stands for: zh_CN 2052, zh_TW 1028, anything else 1033.
int languageIdFor(const QLocale& locale);
// The system's default language, from LANG / LC_ALL, read afresh at every call.
int systemLanguageId();
// Chinese built-in texts when the system language is 2052, English otherwise.
bool chineseDefaults();

// The built-in default of a text for a language id.
QString builtInText(Text id, int languageId);

// Every text the program shows, as they are now: the language file's entry, else the built-in
// default of the language. The file is read once, when the texts are made; a value of this type
// never changes afterwards, so copies can be handed to worker threads.
class LocalisedTexts {
public:
    // The built-in texts of the system language.
    LocalisedTexts();
    // `languageFile` empty: the built-in texts. A missing or unreadable file gives them too.
    explicit LocalisedTexts(const QString& languageFile, int languageId = systemLanguageId());

    QString text(Text id) const;
    // The file the texts came from; empty for the built-in ones.
    const QString& languageFile() const { return languageFile_; }
    int languageId() const { return languageId_; }

private:
    QString languageFile_;
    int languageId_;
    std::vector<QString> texts_; // by Text
};

} // namespace mv::foundation
