/*
 * Checks how webPagePath turns a page, a program folder and a language id into the path of a page
 * file, and what ships with the program. The help pages sit in help/<language folder>/: Help, Home
 * and Product share index.html, and a language without a folder of its own falls back to en. A
 * license.txt file beside the program replaces only the licence page. Other tests check that the
 * source tree holds every page in both shipped languages as UTF-8 HTML, and that the build copies
 * the pages, the licence and the language files beside the executables. A last test checks the
 * program's web address against the sample link's host.
 */
#include "foundation/WebPages.h"
#include "foundation/LocalisedText.h"
#include "platform/ProgramFolder.h"
#include "store/SampleLink.h"

#include "support/TestHome.h"

#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace mv;
using namespace mv::foundation;
using mv::test::readFile;

namespace {

// Every page the shipped tests open, each in every shipped language.
const std::vector<foundation::WebPage> kAllPages{foundation::WebPage::Help,      foundation::WebPage::License,
                                                 foundation::WebPage::Home,      foundation::WebPage::Skins,
                                                 foundation::WebPage::Languages, foundation::WebPage::Product};
// Only these two languages have help folders of their own; the cases below show other ids landing
// in the en folder.
const std::vector<int> kShippedLanguages{foundation::kLanguageEnglish, foundation::kLanguageChinaChinese};

class WebPagesTest : public testing::Test {
protected:
    // Ends with a slash; the first test strips it to check that webPagePath adds the separator
    // itself.
    QString programFolder() const { return home.path(QStringLiteral("Markvault/")); }

    mv::test::TestHome home;
};

struct PageCase {
    foundation::WebPage page;
    int languageId;
    const char* relative;
};

TEST_F(WebPagesTest, EachPageIsAFileInTheFolderOfItsLanguage) {
    // Taiwan Chinese and the unshipped id 1031 both resolve to the en folder, and Home and Product
    // resolve to the same index.html as Help.
    const std::vector<PageCase> cases{
        {foundation::WebPage::Help, foundation::kLanguageEnglish, "help/en/index.html"},
        {foundation::WebPage::Help, foundation::kLanguageChinaChinese, "help/zh_CN/index.html"},
        {foundation::WebPage::Help, foundation::kLanguageTaiwanChinese, "help/en/index.html"},
        {foundation::WebPage::Home, foundation::kLanguageEnglish, "help/en/index.html"},
        {foundation::WebPage::Product, foundation::kLanguageChinaChinese, "help/zh_CN/index.html"},
        {foundation::WebPage::Skins, foundation::kLanguageEnglish, "help/en/skins.html"},
        {foundation::WebPage::Skins, foundation::kLanguageChinaChinese, "help/zh_CN/skins.html"},
        {foundation::WebPage::Languages, 1031, "help/en/languages.html"},
        {foundation::WebPage::Languages, foundation::kLanguageChinaChinese, "help/zh_CN/languages.html"},
        {foundation::WebPage::License, foundation::kLanguageEnglish, "help/en/license.html"},
        {foundation::WebPage::License, foundation::kLanguageChinaChinese, "help/zh_CN/license.html"},
    };
    QString withoutSlash = programFolder();
    // Removes the trailing "/", so ".../Markvault" must still give
    // ".../Markvault/help/en/index.html".
    withoutSlash.chop(1);
    for (const PageCase& c : cases) {
        // Built from the slashed folder only, so both calls below must give exactly the same
        // string.
        const QString expected = programFolder() + QString::fromLatin1(c.relative);
        EXPECT_EQ(foundation::webPagePath(c.page, programFolder(), c.languageId), expected) << c.relative;
        EXPECT_EQ(foundation::webPagePath(c.page, withoutSlash, c.languageId), expected)
            << c.relative << " (no trailing slash)";
    }
}

TEST_F(WebPagesTest, LicenceTextBesideTheProgramWinsOverTheLicencePage) {
    // The licence path does not depend on the language, while Help still goes to its language
    // folder: the file replaces the licence page alone.
    const QString licence = home.writeFile(QStringLiteral("Markvault/license.txt"), "MIT");
    for (const int language : kShippedLanguages) {
        EXPECT_EQ(foundation::webPagePath(foundation::WebPage::License, programFolder(), language), licence);
        EXPECT_EQ(foundation::webPagePath(foundation::WebPage::Help, programFolder(), language),
                  programFolder() + QStringLiteral("help/") + foundation::webPageLanguageFolder(language) +
                      QStringLiteral("/index.html"));
    }
}

TEST_F(WebPagesTest, AFolderNamedLicenseTxtIsNoLicence) {
    // Writing a file inside "license.txt/" makes license.txt a folder, and webPagePath must then
    // fall back to the licence page rather than accept any entry with that name.
    home.writeFile(QStringLiteral("Markvault/license.txt/inside"), "x");
    EXPECT_EQ(foundation::webPagePath(foundation::WebPage::License, programFolder(), foundation::kLanguageEnglish),
              programFolder() + QStringLiteral("help/en/license.html"));
}

// The source tree has no license.txt, so it shows the licence pages the fallback opens.
TEST(WebPagesShipped, EveryPageExistsInBothLanguagesAsUtf8Html) {
    // The source folder comes from the build's MARKVAULT_SOURCE_DIR; the slash is added here.
    const QString sourceFolder = QStringLiteral(MARKVAULT_SOURCE_DIR "/");
    for (const int language : kShippedLanguages) {
        for (const foundation::WebPage page : kAllPages) {
            const QString path = foundation::webPagePath(page, sourceFolder, language);
            const QByteArray content = readFile(path);
            // Stops at the first empty page, since the checks on its content below would only add
            // noise.
            ASSERT_FALSE(content.isEmpty()) << path.toStdString();
            EXPECT_TRUE(content.startsWith("<!DOCTYPE html>")) << path.toStdString();
            EXPECT_TRUE(content.contains("<meta charset=\"utf-8\">")) << path.toStdString();
            // Decoding replaces invalid UTF-8 sequences, so re-encoding gives back the same bytes
            // only when the page is valid UTF-8.
            EXPECT_TRUE(QString::fromUtf8(content).toUtf8() == content) << path.toStdString() << " is not UTF-8";
        }
    }
}

// The build puts the pages and the licence beside the executables, this one included.
TEST(WebPagesShipped, TheBuildCopiesPagesAndLicenceBesideTheProgram) {
    // absolutePath has no trailing slash, so the expected licence path below adds one.
    const QString binFolder = QFileInfo(mv::platform::executablePath()).absolutePath();
    const QString licence =
        foundation::webPagePath(foundation::WebPage::License, binFolder, foundation::kLanguageEnglish);
    // license.txt is present beside the executables, so the licence page resolves to it and not to
    // help/en/license.html.
    EXPECT_EQ(licence, binFolder + QStringLiteral("/license.txt"));
    // The copied licence must equal the source LICENSE byte for byte.
    EXPECT_EQ(readFile(licence), readFile(QStringLiteral(MARKVAULT_SOURCE_DIR "/LICENSE")));
    for (const int language : kShippedLanguages) {
        for (const foundation::WebPage page : kAllPages) {
            EXPECT_TRUE(QFileInfo(foundation::webPagePath(page, binFolder, language)).isFile())
                << foundation::webPagePath(page, binFolder, language).toStdString();
        }
    }
    // The language files too, in the folder where Load language file starts.
    for (const char* file : {"English.ini", "Chinese.ini"}) {
        // The language files are looked for in a Language folder beside the executable.
        const QString shipped = binFolder + QStringLiteral("/Language/") + QString::fromLatin1(file);
        EXPECT_EQ(readFile(shipped),
                  readFile(QStringLiteral(MARKVAULT_SOURCE_DIR "/Language/") + QString::fromLatin1(file)))
            << shipped.toStdString();
        // Two reads that both come back empty would pass the comparison above, so each shipped
        // file must also have content.
        EXPECT_FALSE(readFile(shipped).isEmpty()) << shipped.toStdString();
    }
}

TEST(WebPagesAddress, TheLinkCaptionNamesTheSiteOfTheSampleLink) {
    // The address must parse as https on the same host as the sample link, so the caption that
    // names the site stays true.
    const QUrl address(foundation::programWebAddress());
    ASSERT_TRUE(address.isValid());
    EXPECT_EQ(address.scheme(), QStringLiteral("https"));
    EXPECT_EQ(address.host(), QUrl(mv::store::sampleLinkAddress()).host());
}

} // namespace
