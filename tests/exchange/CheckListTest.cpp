/*
 * Tests the free helpers behind the check list: the column sets and the parsing of a column-set
 * text, the words of the browser column, the comparison used to sort column texts, the progress
 * count built from workers' lines, and the count sentences. All of them use one English text set.
 */
#include "exchange/CheckList.h"

#include <gtest/gtest.h>

using namespace mv;
using exchange::CheckMode;

namespace {

// One English text set, shared by every test here.
const foundation::LocalisedTexts kEnglish(QString(), foundation::kLanguageEnglish);

TEST(CheckList, ColumnSetsNameTheirLabelsAndWidths) {
    const auto labelsAndWidths = [](const std::vector<exchange::CheckColumn>& columns) {
        QStringList out;
        for (const exchange::CheckColumn& column : columns) {
            out.append(QStringLiteral("%1=%2").arg(column.label).arg(column.width));
        }
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(labelsAndWidths(exchange::checkColumns(CheckMode::BrokenLinks, kEnglish)),
              QStringLiteral("Browser=100|Name=180|URL=250|Status=100"));
    EXPECT_EQ(labelsAndWidths(exchange::checkColumns(CheckMode::Duplicates, kEnglish)),
              QStringLiteral("Browser=100|Name=180|URL=250"));
    // A language file's label may hold a comma; a pair without a width is left out.
    EXPECT_EQ(labelsAndWidths(exchange::parseColumnSet(QStringLiteral("A, b,40;;C;D,x;E,0;F,7"))),
              QStringLiteral("A, b=40|F=7"));
}

TEST(CheckList, BrowserColumnWordsByIconIndex) {
    // Icons 0 to 13 have words, which may depend on the language; 14 and 21 show only the number.
    const std::vector<std::tuple<int, int, const char*>> cases{
        {0, foundation::kLanguageEnglish, "Directory"}, {0, foundation::kLanguageChinaChinese, "目录"},
        {1, foundation::kLanguageEnglish, "Default"},   {1, foundation::kLanguageChinaChinese, "系统默认"},
        {2, foundation::kLanguageEnglish, "IE"},        {3, foundation::kLanguageChinaChinese, "Firefox"},
        {13, foundation::kLanguageEnglish, "Sogou"},    {14, foundation::kLanguageEnglish, "14"},
        {21, foundation::kLanguageEnglish, "21"},
    };
    for (const auto& [icon, language, text] : cases) {
        EXPECT_EQ(exchange::browserColumnText(icon, language), QString::fromUtf8(text)) << icon << " " << language;
    }
}

TEST(CheckList, TheFirstTextDecidesHowTwoTextsCompare) {
    // Numbers compare by value: 9 comes before 10, leading zeros make no difference, and a
    // 20-digit number still beats 9. Dates are read day first: 01/02/2021 (1 February) comes after
    // 02/01/2021 (2 January), though as text it would come before. A status compares by its
    // leading code, so 404 comes after 401.
    const std::vector<std::tuple<const char*, const char*, int>> cases{
        {"9", "10", -1},
        {"410", "402", 1},
        {"0042", "42", 0},
        {"", "3", -1},
        {"12345678901234567890", "9", 1},
        {"31/12/2020", "01/01/2021", -1},
        {"01/02/2021", "02/01/2021", 1},
        {"05/05/2021", "05/05/2021", 0},
        {"404 Not found", "401 Authentication failure", 1},
        {"Apple", "banana", -1},
    };
    for (const auto& [first, second, order] : cases) {
        EXPECT_EQ(exchange::compareColumnTexts(QString::fromUtf8(first), QString::fromUtf8(second)), order)
            << first << " vs " << second;
    }
}

TEST(CheckList, ProgressCountsFinishedLinksFromTheWorkersLines) {
    // Worker shares 3 and 2 give a total of 5. A worker's next address marks its previous one
    // finished, so one line from worker 0 counts 0 and a second counts 1. Worker 1's summary line
    // finishes its whole share of 2, giving 3. A line without an address, or from worker 7, which
    // has no share among the six, changes nothing.
    exchange::CheckProgress progress({3, 2, 0, 0, 0, 0}, kEnglish);
    EXPECT_EQ(progress.total(), 5);
    EXPECT_EQ(progress.finished(), 0);
    progress.takeLine(0, QStringLiteral("Thread 1 :  http://a.test/"));
    EXPECT_EQ(progress.finished(), 0) << "the first request is still under way";
    progress.takeLine(0, QStringLiteral("Thread 1 :  http://b.test/"));
    progress.takeLine(1, QStringLiteral("Thread 2 :  http://c.test/"));
    EXPECT_EQ(progress.finished(), 1);
    // A worker stopped early, or whose share held addresses it skipped, ends all the same.
    progress.takeLine(1, QStringLiteral("Thread 2 :  Checked bookmarks : 1 ; Broken links : 0 ; Seconds elapsed: 0"));
    EXPECT_EQ(progress.finished(), 3);
    progress.takeLine(1, QStringLiteral("Empty bookmarks : 0"));
    progress.takeLine(7, QStringLiteral("Thread 8 :  http://d.test/"));
    EXPECT_EQ(progress.finished(), 3);
}

TEST(CheckList, CountSentences) {
    // The three texts are joined with the two numbers placed between them.
    EXPECT_EQ(exchange::countSentence(kEnglish, foundation::Text::PanelCheckFind, 2,
                                      foundation::Text::PanelCheckBrokenIn, 9, foundation::Text::PanelCheckBookmarks),
              QStringLiteral("Found 2 broken links in 9 bookmarks"));
}

} // namespace
