#pragma once

#include "shell/TextCatalogue.h"

#include <QLocale>
#include <QString>

#include <functional>

namespace mv::options {
class RememberedPaths;
}

namespace mv::shell {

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

// The process-wide language file; empty when none is loaded. Read from any thread.
QString currentLanguageFile();
void setCurrentLanguageFile(const QString& path);

// A text as shown now: the language file's entry, else the built-in default of the system
// language. Nothing is cached, so a changed file shows at the next lookup.
QString localText(Text id);

// The language commands: start-up, "Load language file" and "Default". Each refreshes the shown
// texts through the hook the window layer installs.
class LanguageCommands {
public:
    using RefreshHook = std::function<void()>;

    LanguageCommands(options::RememberedPaths& paths, RefreshHook refresh = {})
        : paths_(paths), refresh_(std::move(refresh)) {}

    // Makes the remembered "ini_path" the current language file.
    void applyStoredLanguage();
    // The user chose `path` in the language file dialog.
    void loadLanguageFile(const QString& path);
    // Back to the built-in texts, now and at the next start.
    void useDefault();

    void setRefreshHook(RefreshHook refresh) { refresh_ = std::move(refresh); }

private:
    void refresh();

    options::RememberedPaths& paths_;
    RefreshHook refresh_;
};

} // namespace mv::shell
