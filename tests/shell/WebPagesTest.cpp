/*
 * Tests webPagePath, which maps a page and a language id to a file below a program folder, in the
 * form help/<language folder>/<page>.html. A language with no shipped folder uses en. A regular
 * license.txt file beside the program replaces the licence page. Further tests check that the
 * pages in the source tree and in the build folder are real UTF-8 HTML, and that the program's web
 * address shares its host with the sample link.
 */
#include "shell/WebPages.h"
#include "platform/ProgramFolder.h"
#include "shell/LocalisedText.h"
#include "store/SampleLink.h"

#include "support/TestHome.h"

#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace mv::shell;
using mv::test::readFile;

namespace {

const std::vector<WebPage> kAllPages{WebPage::Help,  WebPage::License,   WebPage::Home,
                                     WebPage::Skins, WebPage::Languages, WebPage::Product};
// These two languages have their own help folders; every check over shipped pages runs once for
// each.
const std::vector<int> kShippedLanguages{kLanguageEnglish, kLanguageChinaChinese};

class WebPagesTest : public testing::Test {
protected:
    QString programFolder() const { return home.path(QStringLiteral("Markvault/")); }

    mv::test::TestHome home;
};

struct PageCase {
    WebPage page;
    int languageId;
    const char* relative;
};

TEST_F(WebPagesTest, EachPageIsAFileInTheFolderOfItsLanguage) {
    // Help, Home and Product all open index.html. Taiwan Chinese and an id such as 1031 have no
    // folder of their own and fall back to en.
    const std::vector<PageCase> cases{
        {WebPage::Help, kLanguageEnglish, "help/en/index.html"},
        {WebPage::Help, kLanguageChinaChinese, "help/zh_CN/index.html"},
        {WebPage::Help, kLanguageTaiwanChinese, "help/en/index.html"},
        {WebPage::Home, kLanguageEnglish, "help/en/index.html"},
        {WebPage::Product, kLanguageChinaChinese, "help/zh_CN/index.html"},
        {WebPage::Skins, kLanguageEnglish, "help/en/skins.html"},
        {WebPage::Skins, kLanguageChinaChinese, "help/zh_CN/skins.html"},
        {WebPage::Languages, 1031, "help/en/languages.html"},
        {WebPage::Languages, kLanguageChinaChinese, "help/zh_CN/languages.html"},
        {WebPage::License, kLanguageEnglish, "help/en/license.html"},
        {WebPage::License, kLanguageChinaChinese, "help/zh_CN/license.html"},
    };
    // The path must come out identical whether the folder ends in a slash or not, so the result
    // never has a doubled or missing separator.
    QString withoutSlash = programFolder();
    withoutSlash.chop(1);
    for (const PageCase& c : cases) {
        const QString expected = programFolder() + QString::fromLatin1(c.relative);
        EXPECT_EQ(webPagePath(c.page, programFolder(), c.languageId), expected) << c.relative;
        EXPECT_EQ(webPagePath(c.page, withoutSlash, c.languageId), expected) << c.relative << " (no trailing slash)";
    }
}

TEST_F(WebPagesTest, LicenceTextBesideTheProgramWinsOverTheLicencePage) {
    const QString licence = home.writeFile(QStringLiteral("Markvault/license.txt"), "MIT");
    for (const int language : kShippedLanguages) {
        EXPECT_EQ(webPagePath(WebPage::License, programFolder(), language), licence);
        // Only the licence page is replaced; help still resolves to index.html in the folder that
        // webPageLanguageFolder names for the language.
        EXPECT_EQ(webPagePath(WebPage::Help, programFolder(), language), programFolder() + QStringLiteral("help/") +
                                                                             webPageLanguageFolder(language) +
                                                                             QStringLiteral("/index.html"));
    }
}

TEST_F(WebPagesTest, AFolderNamedLicenseTxtIsNoLicence) {
    // A directory at that path does not count, because the lookup wants a regular file, so the
    // licence falls back to help/en/license.html.
    home.writeFile(QStringLiteral("Markvault/license.txt/inside"), "x");
    EXPECT_EQ(webPagePath(WebPage::License, programFolder(), kLanguageEnglish),
              programFolder() + QStringLiteral("help/en/license.html"));
}

// The source tree has no license.txt, so it shows the licence pages the fallback opens.
TEST(WebPagesShipped, EveryPageExistsInBothLanguagesAsUtf8Html) {
    const QString sourceFolder = QStringLiteral(MARKVAULT_SOURCE_DIR "/");
    for (const int language : kShippedLanguages) {
        for (const WebPage page : kAllPages) {
            const QString path = webPagePath(page, sourceFolder, language);
            const QByteArray content = readFile(path);
            ASSERT_FALSE(content.isEmpty()) << path.toStdString();
            EXPECT_TRUE(content.startsWith("<!DOCTYPE html>")) << path.toStdString();
            EXPECT_TRUE(content.contains("<meta charset=\"utf-8\">")) << path.toStdString();
            // Invalid UTF-8 cannot survive a decode and re-encode unchanged, so a byte-exact round
            // trip shows the file is valid UTF-8.
            EXPECT_TRUE(QString::fromUtf8(content).toUtf8() == content) << path.toStdString() << " is not UTF-8";
        }
    }
}

// The build puts the pages and the licence beside the executables, this one included.
TEST(WebPagesShipped, TheBuildCopiesPagesAndLicenceBesideTheProgram) {
    // The executable's folder is the build output. The licence there must be a byte copy of
    // LICENSE under the name license.txt, and every page of both languages must exist as a file.
    const QString binFolder = QFileInfo(mv::platform::executablePath()).absolutePath();
    const QString licence = webPagePath(WebPage::License, binFolder, kLanguageEnglish);
    EXPECT_EQ(licence, binFolder + QStringLiteral("/license.txt"));
    EXPECT_EQ(readFile(licence), readFile(QStringLiteral(MARKVAULT_SOURCE_DIR "/LICENSE")));
    for (const int language : kShippedLanguages) {
        for (const WebPage page : kAllPages) {
            EXPECT_TRUE(QFileInfo(webPagePath(page, binFolder, language)).isFile())
                << webPagePath(page, binFolder, language).toStdString();
        }
    }
}

TEST(WebPagesAddress, TheLinkCaptionNamesTheSiteOfTheSampleLink) {
    const QUrl address(programWebAddress());
    ASSERT_TRUE(address.isValid());
    EXPECT_EQ(address.scheme(), QStringLiteral("https"));
    // Only the host is compared with the sample link, beyond the https scheme; the rest of the
    // address may differ.
    EXPECT_EQ(address.host(), QUrl(mv::store::sampleLinkAddress()).host());
}

} // namespace
