#pragma once

#include "exchange/LinkChecker.h"
#include "foundation/LocalisedText.h"

#include <QString>

#include <array>
#include <vector>

namespace mv::exchange {

// The check dialog lists broken links or duplicated bookmarks; the mode is fixed for its life.
enum class CheckMode { BrokenLinks = 1, Duplicates = 2 };

struct CheckColumn {
    QString label;
    int width = 0;
};

// A column set written as "label,width;label,width;...". A pair without a usable width is left out.
std::vector<CheckColumn> parseColumnSet(const QString& text);
// Browser, Name, Url, and Status for broken links.
std::vector<CheckColumn> checkColumns(CheckMode mode, const foundation::LocalisedTexts& texts);

// The Browser column of a row, by the row's icon index: the folder, the default browser, the
// built-in browsers' short names, and the number itself for custom browsers. Always the built-in
// words of the language, never a language file's.
QString browserColumnText(int iconIndex, int languageId);

// How two texts of a sorted column compare (negative, 0, positive). The first text decides how:
// digits only (or empty) compares both as whole numbers, "dd/mm/yyyy" compares as a date, anything
// else with the locale's collation.
int compareColumnTexts(const QString& first, const QString& second);

// How many links the check has finished, read from the lines its workers write: a worker writes a
// line as it starts each request and a last one with its totals when it ends, so every line but
// the first of a worker finishes a link, and the last finishes its whole share.
class CheckProgress {
public:
    CheckProgress() = default;
    CheckProgress(const std::array<int, kCheckWorkers>& shareSizes, const foundation::LocalisedTexts& texts);

    void takeLine(int worker, const QString& text);
    int finished() const;
    int total() const;

private:
    std::array<int, kCheckWorkers> shareSizes_{};
    std::array<int, kCheckWorkers> requests_{};
    std::array<bool, kCheckWorkers> ended_{};
    std::array<QString, kCheckWorkers> endLines_{};
};

// "<first> <n> <middle> <m> <last>": the header sentences of the dialog.
QString countSentence(const foundation::LocalisedTexts& texts, foundation::Text first, int n, foundation::Text middle,
                      int m, foundation::Text last);

} // namespace mv::exchange
