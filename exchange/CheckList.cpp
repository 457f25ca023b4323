/*
 * Supports the check dialog's list: column sets parsed from "label,width" text, the Browser
 * column's words, the comparison a sorted column uses, the count of finished links kept from the
 * workers' progress lines, and the header sentences. A CheckProgress is built with each worker's
 * share size; every progress line is then fed to takeLine, and finished and total are read back at
 * any time.
 */
#include "exchange/CheckList.h"

#include "foundation/BrowserRegistry.h"

#include <algorithm>

namespace mv::exchange {
namespace {

using foundation::Text;

// Also true for an empty text, since all_of holds over no characters, so an empty first text sorts
// as a number.
bool digitsOnly(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The digits a text starts with, without leading zeros: a number of any length, as text.
QString leadingNumber(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9')) {
        ++end;
    }
    // For "0042abc" end stops at 4 and start skips two zeros, giving "42"; "000" gives an empty
    // text, which stands for zero.
    qsizetype start = 0;
    while (start < end && text.at(start) == QLatin1Char('0')) {
        ++start;
    }
    return text.mid(start, end - start);
}

// Compares digit strings without converting them, so numbers longer than any integer type still
// order: more digits is larger ("9" before "10"), and equal lengths compare by character ("12"
// before "19"). A second text with no leading digits counts as zero.
int compareNumbers(const QString& first, const QString& second) {
    const QString a = leadingNumber(first);
    const QString b = leadingNumber(second);
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

// Two digits, "/", two digits, "/", four digits.
bool isDate(const QString& text) {
    // The length test comes first so that reading positions 2 and 5 stays inside the text.
    if (text.size() != 10 || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/')) {
        return false;
    }
    return digitsOnly(text.left(2)) && digitsOnly(text.mid(3, 2)) && digitsOnly(text.mid(6, 4));
}

int compareDates(const QString& first, const QString& second) {
    // Year, then month, then day: "31/12/2020" comes before "01/01/2021" because the year decides
    // first.
    for (const auto& [from, length] : {std::pair{6, 4}, std::pair{3, 2}, std::pair{0, 2}}) {
        if (const int order = first.mid(from, length).compare(second.mid(from, length))) {
            return order;
        }
    }
    return 0;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

std::vector<CheckColumn> parseColumnSet(const QString& text) {
    std::vector<CheckColumn> columns;
    for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The last comma splits label from width, so a label may hold commas; "Name,abc", "Url,0"
        // and a pair without a comma are all dropped.
        const qsizetype comma = pair.lastIndexOf(QLatin1Char(','));
        bool ok = false;
        const int width = comma < 0 ? 0 : pair.mid(comma + 1).trimmed().toInt(&ok);
        if (ok && width > 0) {
            columns.push_back({pair.left(comma), width});
        }
    }
    return columns;
}

std::vector<CheckColumn> checkColumns(CheckMode mode, const foundation::LocalisedTexts& texts) {
    const QString browser = texts.text(Text::PanelColumnBrowser);
    const QString name = texts.text(Text::PanelColumnName);
    const QString url = texts.text(Text::PanelColumnUrl);
    if (mode == CheckMode::BrokenLinks) {
        return parseColumnSet(
            QStringLiteral("%1,100;%2,180;%3,250;%4,100").arg(browser, name, url, texts.text(Text::PanelColumnStatus)));
    }
    return parseColumnSet(QStringLiteral("%1,100;%2,180;%3,250").arg(browser, name, url));
}

QString browserColumnText(int iconIndex, int languageId) {
    if (iconIndex == foundation::kFolderIcon) {
        return foundation::builtInText(Text::ColumnBrowserDirectory, languageId);
    }
    if (iconIndex == foundation::kDefaultBrowserIcon) {
        return foundation::builtInText(Text::ColumnBrowserDefault, languageId);
    }
    // Built-in browsers follow the default browser's index in order, so the next index is the
    // first built-in one; indexes outside that range show as the number.
    const int position = iconIndex - (foundation::kDefaultBrowserIcon + 1);
    if (position >= 0 && position < foundation::kBuiltInCount) {
        return foundation::builtInBrowsers().at(static_cast<std::size_t>(position)).shortName;
    }
    return QString::number(iconIndex);
}

int compareColumnTexts(const QString& first, const QString& second) {
    if (digitsOnly(first)) {
        return sign(compareNumbers(first, second));
    }
    if (isDate(first)) {
        return sign(compareDates(first, second));
    }
    return sign(first.localeAwareCompare(second));
}

CheckProgress::CheckProgress(const std::array<int, kCheckWorkers>& shareSizes, const foundation::LocalisedTexts& texts)
    : shareSizes_(shareSizes) {
    for (std::size_t n = 0; n < endLines_.size(); ++n) {
        // "Thread 3 :  Checked bookmarks : " starts the worker's last line.
        endLines_[n] =
            QStringLiteral("%1 %2 :  %3 : ")
                .arg(texts.text(Text::PanelCheckThread), QString::number(n + 1), texts.text(Text::PanelCheckChecked));
    }
}

void CheckProgress::takeLine(int worker, const QString& text) {
    // Lines from an unknown worker, or from a worker after its closing line, count for nothing, so
    // nothing is counted twice.
    if (worker < 0 || worker >= kCheckWorkers) {
        return;
    }
    const auto n = static_cast<std::size_t>(worker);
    if (ended_[n]) {
        return;
    }
    if (text.startsWith(endLines_[n])) {
        ended_[n] = true;
    } else {
        ++requests_[n];
    }
}

int CheckProgress::finished() const {
    int finished = 0;
    for (std::size_t n = 0; n < shareSizes_.size(); ++n) {
        // A running worker has finished one link fewer than its lines, its newest request being
        // under way; clamped so no lines give 0 and the count never passes the share. Share 10
        // with 4 lines: 3; once ended: 10.
        finished += ended_[n] ? shareSizes_[n] : std::clamp(requests_[n] - 1, 0, shareSizes_[n]);
    }
    return finished;
}

int CheckProgress::total() const {
    int total = 0;
    for (const int size : shareSizes_) {
        total += size;
    }
    return total;
}

QString countSentence(const foundation::LocalisedTexts& texts, Text first, int n, Text middle, int m, Text last) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(texts.text(first), QString::number(n), texts.text(middle), QString::number(m), texts.text(last));
}

} // namespace mv::exchange
