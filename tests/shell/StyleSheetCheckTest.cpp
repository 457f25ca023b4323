/*
 * Checks styleSheetText, which takes a file's raw bytes and returns its text only when they look
 * like a style sheet. A table of byte strings, each with its expected verdict, is run through it.
 * Then an oversized file and every .qss file in the two skin folders of the source tree are
 * checked. Accepted input must come back as the exact UTF-8 decoding of its bytes.
 */
#include "shell/StyleSheetCheck.h"

#include "support/TestHome.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::shell;

namespace {

struct SheetCase {
    QByteArray bytes;
    bool accepted;
    const char* why;
};

// Lets gtest name a failing case by its description rather than dumping the raw bytes.
void PrintTo(const SheetCase& value, std::ostream* out) {
    *out << value.why;
}

class StyleSheetCheck : public testing::TestWithParam<SheetCase> {};

TEST_P(StyleSheetCheck, TellsSheetsFromOtherFiles) {
    const SheetCase& c = GetParam();
    const std::optional<QString> text = styleSheetText(c.bytes);
    EXPECT_EQ(text.has_value(), c.accepted);
    if (text) {
        EXPECT_EQ(*text, QString::fromUtf8(c.bytes));
    }
}

// Braces count only outside comments and quoted strings, and they must balance. A file with
// nothing but comments, an empty file, a NUL byte or bytes that are not UTF-8 are all refused. The
// NUL case passes an explicit length of 11, so the QByteArray keeps the zero byte and the brace
// after it.
INSTANTIATE_TEST_SUITE_P(
    Table, StyleSheetCheck,
    testing::Values(SheetCase{"QWidget { color: red; }", true, "one rule"},
                    SheetCase{"/* a } in a comment */ QLabel { font: bold; }", true, "braces in comments do not count"},
                    SheetCase{"QLabel[text=\"}\"] { color: blue; }", true, "nor in strings"},
                    SheetCase{"QMenu::item:selected { background: #fff; }\nQToolTip { }", true, "several rules"},
                    SheetCase{"QWidget { color: red;", false, "a brace left open"},
                    SheetCase{"QWidget color: red; }", false, "a brace closed too often"},
                    SheetCase{"QWidget { color: red; } /* never ends", false, "an endless comment"},
                    SheetCase{"QLabel[text=\"oops] { }", false, "an endless string"},
                    SheetCase{"  /* only a comment */ \n", false, "nothing but comments"},
                    SheetCase{"", false, "empty"},
                    SheetCase{QByteArray("QWidget {\0}", 11), false, "a NUL byte: a binary file"},
                    SheetCase{"QWidget { font-family: \"\xff\xfe\"; }", false, "not UTF-8"}));

TEST(StyleSheetCheck, RefusesFilesLargerThanAnySheet) {
    QByteArray big = "QWidget { color: red; }\n";
    // The rule is 24 bytes long, so this file is 24 bytes over kMaxStyleSheetBytes and is refused
    // on size alone, though its only rule is valid.
    big.append(QByteArray(kMaxStyleSheetBytes, ' '));
    EXPECT_FALSE(styleSheetText(big).has_value());
}

TEST(StyleSheetCheck, EveryShippedAndBuiltInSkinPasses) {
    const QString source = QStringLiteral(MARKVAULT_SOURCE_DIR);
    QStringList files;
    for (const QString& folder : {QStringLiteral("/skins/"), QStringLiteral("/resources/skins/")}) {
        for (const QString& name : QDir(source + folder).entryList({QStringLiteral("*.qss")}, QDir::Files)) {
            files.append(source + folder + name);
        }
    }
    // Both folders together must hold exactly five sheets, so a skin added or lost in either
    // folder fails here.
    ASSERT_EQ(files.size(), 5) << "light, dark and high-contrast beside the program; two built in";
    for (const QString& file : files) {
        EXPECT_TRUE(styleSheetText(mv::test::readFile(file)).has_value()) << file.toStdString();
    }
}

} // namespace
