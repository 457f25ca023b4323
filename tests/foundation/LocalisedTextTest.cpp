/*
 * Tests localised text: the built-in English and Chinese texts chosen by language id, and
 * LocalisedTexts, which lays a language file's entries over those defaults. It also covers
 * CIniReader, which reads one section of an INI file in UTF-8 or UTF-16, and AppContext, which
 * loads a language file, records it in the profile and emits textsChanged. Files are written under
 * a TestHome, and programFolder stands for the folder that relative paths resolve against. The
 * shipped English and Chinese files are compared with the generated templates and with every
 * catalogue entry. The catalogue itself is checked for the keys the shell uses and for keys shared
 * without a change of wording.
 */
#include "foundation/LocalisedText.h"
#include "foundation/AppContext.h"
#include "foundation/AppSettings.h"
#include "foundation/CIniReader.h"
#include "foundation/LanguageTemplate.h"
#include "foundation/TextCatalogue.h"

#include "support/TestHome.h"

#include <QFile>
#include <QSet>
#include <QStringEncoder>

#include <gtest/gtest.h>

using mv::test::readFile;
using namespace mv;
using namespace mv::foundation;

namespace {

// Prefixes the little-endian byte order mark FF FE to the UTF-16LE encoding, the UTF-16 form that
// Utf16AndUtf8FilesBothRead feeds to the reader.
QByteArray utf16WithBom(const QString& text) {
    return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
}

class LocalisedTextTest : public testing::Test {
protected:
    // The trailing slash lets a relative name such as Language/x.ini join directly, which
    // ReaderRules checks through filePath.
    QString programFolder() const { return home.path(QStringLiteral("Markvault/")); }

    // The default the system language selects in this test run.
    static QString systemDefault(foundation::Text id) {
        // Expectations use this rather than fixed English, so the tests pass whatever locale they
        // run under.
        return foundation::builtInText(id, foundation::systemLanguageId());
    }

    mv::test::TestHome home;
};

// Only zh_CN maps to 2052, which selects the Chinese texts. zh_TW gets its own id, 1028, but
// builtInText answers it in English, and other locales map to 1033.
TEST_F(LocalisedTextTest, LanguageRuleOnlyMainlandChineseSelectsChinese) {
    EXPECT_EQ(foundation::languageIdFor(QLocale(QStringLiteral("zh_CN"))), 2052);
    EXPECT_EQ(foundation::languageIdFor(QLocale(QStringLiteral("zh_TW"))), 1028);
    EXPECT_EQ(foundation::languageIdFor(QLocale(QStringLiteral("de_DE"))), 1033);
    EXPECT_EQ(foundation::builtInText(foundation::Text::PanelItems, 2052), QStringLiteral(u"个书签"));
    EXPECT_EQ(foundation::builtInText(foundation::Text::PanelItems, 1028), QStringLiteral("items"));
    EXPECT_EQ(foundation::builtInText(foundation::Text::PromptMoreLanguages, 2052),
              foundation::builtInText(foundation::Text::PromptMoreLanguages, 1033))
        << "the kind-2 prompt is English in both languages";
}

// The file mixes a comment line, a CRLF line ending, spaces around '=', a quoted value that keeps
// its inner spaces, and section names whose case differs from the lookup. Anything the file does
// not define falls back to the system-language default.
TEST_F(LocalisedTextTest, FileDefiningSomeKeysMixesWithTheDefaults) {
    const QString file =
        home.writeFile(QStringLiteral("partial.ini"),
                       "; a comment\n[panel]\n73 = Lesezeichen\r\n57=\"  padded  \"\n[MENU]\n1=Datei\n");
    const foundation::LocalisedTexts texts(file);
    EXPECT_EQ(texts.text(foundation::Text::PanelItems), QStringLiteral("Lesezeichen")) << "section names ignore case";
    EXPECT_EQ(texts.text(foundation::Text::PanelSearchPrompt), QStringLiteral("  padded  "));
    EXPECT_EQ(texts.text(foundation::Text::MenuFile), QStringLiteral("Datei"));
    EXPECT_EQ(texts.text(foundation::Text::MenuTools), systemDefault(foundation::Text::MenuTools));
    EXPECT_EQ(texts.text(foundation::Text::MessageNoMatch), systemDefault(foundation::Text::MessageNoMatch))
        << "section missing";
    // Read once: a later change of the file shows only in texts made afterwards.
    home.writeFile(QStringLiteral("partial.ini"), "[PANEL]\n112=Halt\n");
    EXPECT_EQ(texts.text(foundation::Text::MenuFile), QStringLiteral("Datei"));
    // Both uses of one key show the file's text.
    const foundation::LocalisedTexts changed(file);
    EXPECT_EQ(changed.text(foundation::Text::PanelCheckStop), QStringLiteral("Halt"));
    // PanelCheckStop and PanelClearEmptyAfterCheck share key 112 in PANEL, so the single 112 line
    // changes both.
    EXPECT_EQ(changed.text(foundation::Text::PanelClearEmptyAfterCheck), QStringLiteral("Halt"));
    // A missing file is not an error; the text falls back to its default.
    EXPECT_EQ(foundation::LocalisedTexts(home.path(QStringLiteral("missing.ini"))).text(foundation::Text::MenuFile),
              systemDefault(foundation::Text::MenuFile));
    // Texts with a named key are reached the same way.
    const QString named = home.writeFile(QStringLiteral("named.ini"), "[PANEL]\nstatus_404=Fehlt\n");
    // Keys need not be numbers: CheckStatus404 is looked up under status_404.
    EXPECT_EQ(foundation::LocalisedTexts(named).text(foundation::Text::CheckStatus404), QStringLiteral("Fehlt"));
}

// The same text is written three ways: UTF-16LE with a BOM and CRLF, UTF-8 with a BOM, and plain
// ASCII read through a lower-case section name. text(1, {}) reads key 1 with an empty default.
TEST_F(LocalisedTextTest, Utf16AndUtf8FilesBothRead) {
    const QString text = QStringLiteral(u"文件 – Fichier");
    const QString utf16 =
        home.writeFile(QStringLiteral("u16.ini"), utf16WithBom(QStringLiteral("[MENU]\r\n1=") + text));
    const QString utf8 = home.writeFile(QStringLiteral("u8.ini"), "\xEF\xBB\xBF[MENU]\n1=" + text.toUtf8());
    const QString plain = home.writeFile(QStringLiteral("plain.ini"), "[MENU]\n1=Fichier\n");
    EXPECT_EQ(foundation::CIniReader(utf16, QStringLiteral("MENU"), programFolder()).text(1, {}), text);
    EXPECT_EQ(foundation::CIniReader(utf8, QStringLiteral("MENU"), programFolder()).text(1, {}), text);
    EXPECT_EQ(foundation::CIniReader(plain, QStringLiteral("menu"), programFolder()).text(1, {}),
              QStringLiteral("Fichier"));
}

// A relative file name joins the program folder, and keys match ignoring case, with the first
// match winning (k before K). Only the first section of a name is read, even when a later one
// differs only in case. Values are cut to 255 characters, a missing file gives the default, and an
// empty file name still yields an .ini path inside the program folder.
TEST_F(LocalisedTextTest, ReaderRules) {
    home.writeFile(QStringLiteral("Markvault/Language/x.ini"),
                   "[A]\nk=first\nK=second\n[b]\nlong=" + QByteArray(300, 'y') + "\n[a]\nother=later section\n");
    const foundation::CIniReader relative(QStringLiteral("Language/x.ini"), QStringLiteral("a"), programFolder());
    EXPECT_EQ(relative.filePath(), home.path(QStringLiteral("Markvault/Language/x.ini")));
    EXPECT_EQ(relative.value(QStringLiteral("K"), {}), QStringLiteral("first"));
    EXPECT_EQ(relative.value(QStringLiteral("other"), QStringLiteral("none")), QStringLiteral("none"))
        << "only the first section of a name counts";
    EXPECT_EQ(foundation::CIniReader(QStringLiteral("Language/x.ini"), QStringLiteral("B"), programFolder())
                  .value(QStringLiteral("long"), {})
                  .size(),
              255);
    EXPECT_EQ(foundation::CIniReader(QStringLiteral("missing.ini"), QStringLiteral("A"), programFolder())
                  .value(QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(foundation::CIniReader(QString(), QStringLiteral("A"), programFolder())
                    .filePath()
                    .startsWith(home.path(QStringLiteral("Markvault/"))));
    EXPECT_TRUE(foundation::CIniReader(QString(), QStringLiteral("A"), programFolder())
                    .filePath()
                    .endsWith(QStringLiteral(".ini")));
}

// Three AppContext starts share one profile. The first loads a file inside the program folder,
// which must emit textsChanged exactly once and store ini_path relative. The second must start
// with that file's texts; useDefaultLanguage must then emit once, restore the defaults and remove
// ini_path. The third must start with the defaults again. The sync before each context ends is
// what puts the change in the profile file the next start reads.
TEST_F(LocalisedTextTest, LoadRemembersRelativelyAndDefaultRestoresNowAndAtNextStart) {
    const QString profile = home.path(QStringLiteral("profile.conf"));
    // Each call builds a fresh context on the same profile, standing for a new program start.
    const auto start = [&] {
        return std::make_unique<foundation::AppContext>(foundation::AppContext::Setup{programFolder(), profile});
    };
    const QString file = home.writeFile(QStringLiteral("Markvault/Language/de.ini"), "[MENU]\n1=Datei\n");
    {
        const auto context = start();
        int refreshes = 0;
        QObject::connect(context.get(), &foundation::AppContext::textsChanged, [&refreshes] { ++refreshes; });
        context->loadLanguageFile(file);
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(context->text(foundation::Text::MenuFile), QStringLiteral("Datei"));
        EXPECT_EQ(context->settings().readString(QStringLiteral("Settings"), QStringLiteral("ini_path")),
                  QStringLiteral("Language/de.ini"));
        ASSERT_TRUE(context->settings().sync());
    }
    {
        const auto context = start(); // a new start
        EXPECT_EQ(context->text(foundation::Text::MenuFile), QStringLiteral("Datei"));
        int refreshes = 0;
        QObject::connect(context.get(), &foundation::AppContext::textsChanged, [&refreshes] { ++refreshes; });
        context->useDefaultLanguage();
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(context->text(foundation::Text::MenuFile), systemDefault(foundation::Text::MenuFile));
        EXPECT_FALSE(context->settings().contains(QStringLiteral("Settings"), QStringLiteral("ini_path")));
        ASSERT_TRUE(context->settings().sync());
    }
    EXPECT_EQ(start()->text(foundation::Text::MenuFile), systemDefault(foundation::Text::MenuFile));
}

// The shipped files must equal, byte for byte, what languageTemplate generates. Every catalogue
// key is then looked up in both files with <missing> as the default, so an absent key fails
// against the built-in text. A key shared by several entries is checked once, through its first
// entry.
TEST_F(LocalisedTextTest, ShippedLanguageFilesAreCompleteAndCurrent) {
    const QString english = QStringLiteral(MARKVAULT_SOURCE_DIR "/Language/English.ini");
    const QString chinese = QStringLiteral(MARKVAULT_SOURCE_DIR "/Language/Chinese.ini");
    EXPECT_EQ(readFile(english), foundation::languageTemplate(foundation::kLanguageEnglish))
        << "regenerate with markvault-language-file";
    EXPECT_EQ(readFile(chinese), foundation::languageTemplate(foundation::kLanguageChinaChinese));

    QSet<QString> seen;
    for (const foundation::TextEntry& entry : foundation::allTexts()) {
        ASSERT_FALSE(foundation::textKey(entry).isEmpty()) << "every text a translation can reach";
        const QString key = foundation::sectionName(entry.section) + QLatin1Char('/') + foundation::textKey(entry);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        SCOPED_TRACE(key.toStdString());
        const QString missing = QStringLiteral("<missing>");
        // The program folder is empty because both file paths are already absolute.
        EXPECT_EQ(foundation::CIniReader(english, foundation::sectionName(entry.section), {})
                      .value(foundation::textKey(entry), missing),
                  foundation::builtInText(entry.id, foundation::kLanguageEnglish));
        EXPECT_EQ(foundation::CIniReader(chinese, foundation::sectionName(entry.section), {})
                      .value(foundation::textKey(entry), missing),
                  foundation::builtInText(entry.id, foundation::kLanguageChinaChinese));
    }
}

TEST(TextCatalogue, HoldsEveryShellAndCaptureKeyOnceWithItsOwnWording) {
    // Scans the whole catalogue for an entry with this section and number.
    const auto has = [](foundation::TextSection section, int number) {
        for (const foundation::TextEntry& entry : foundation::allTexts()) {
            if (entry.section == section && entry.number == number) {
                return true;
            }
        }
        return false;
    };
    // The MENU and TOOLTIP keys the shell and capture code use.
    for (const int number : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20,
                             21, 22, 23, 24, 27, 28, 31, 32, 33, 34, 36, 38, 39, 40, 41, 42, 43, 44}) {
        EXPECT_TRUE(has(foundation::TextSection::Menu, number)) << "MENU " << number;
    }
    for (const int number : {25, 26, 30, 31, 32, 33}) {
        EXPECT_TRUE(has(foundation::TextSection::Tooltip, number)) << "TOOLTIP " << number;
    }
    for (const int number : {1, 2, 3, 4}) {
        EXPECT_TRUE(has(foundation::TextSection::Prompt, number)) << "PROMPT " << number;
    }
    // Two entries may share a key only to give it another wording.
    const auto entries = foundation::allTexts();
    // Every entry needs a non-empty English and Chinese wording. Each pair is compared once, with
    // j starting past i.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(QString::fromUtf16(entries[i].english).isEmpty());
        EXPECT_FALSE(QString::fromUtf16(entries[i].chinese).isEmpty());
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].section == entries[j].section &&
                foundation::textKey(entries[i]) == foundation::textKey(entries[j])) {
                const bool sameWording = std::u16string_view(entries[i].english) == entries[j].english &&
                                         std::u16string_view(entries[i].chinese) == entries[j].chinese;
                EXPECT_FALSE(sameWording) << foundation::sectionName(entries[i].section).toStdString() << " "
                                          << foundation::textKey(entries[i]).toStdString();
            }
        }
    }
}

} // namespace
