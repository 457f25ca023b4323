/*
 * Tests RememberedPaths, which stores chosen file paths in the profile's Settings section under
 * one key per FileKind, and DatabaseFileDialog, which plans open and save dialogs from those
 * paths. Paths inside the program folder are stored relative and read back absolute.
 * nextDefaultDatabaseName picks the first unused DefaultN name in a folder.
 */
#include "foundation/RememberedPaths.h"
#include "foundation/AppSettings.h"

#include "support/TestHome.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::foundation;

namespace {

class RememberedPathsTest : public testing::Test {
protected:
    mv::test::TestHome home;
    foundation::AppSettings settings{home.path(QStringLiteral("profile.conf"))};
    QString programFolder = home.path(QStringLiteral("Markvault/"));
    // Declared last because members are initialised in declaration order, and this one takes both
    // settings and programFolder.
    foundation::RememberedPaths paths{settings, programFolder};
};

// A relative stored value is joined to the program folder; an absolute one, Unix-style or with a
// drive letter, comes back unchanged; an empty value stays empty.
TEST_F(RememberedPathsTest, ReadMakesStoredValuesAbsolute) {
    struct Case {
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("data/links.mvd"), programFolder + QStringLiteral("data/links.mvd")},
        {QStringLiteral("/srv/shared/links.mvd"), QStringLiteral("/srv/shared/links.mvd")},
        {QStringLiteral("D:\\links\\work.mvd"), QStringLiteral("D:\\links\\work.mvd")},
    };
    for (const Case& c : cases) {
        settings.writeString(QStringLiteral("Settings"), QStringLiteral("mvd_path"), c.stored);
        EXPECT_EQ(paths.read(foundation::FileKind::Database), c.expected) << c.stored.toStdString();
    }
}

// write stores a path relative only when it starts with the program folder exactly, case included,
// and read must return the chosen absolute path either way. Each kind has its own key: ini_path,
// wav_path, urf_path.
TEST_F(RememberedPathsTest, WriteKeepsPathsInsideTheProgramFolderRelative) {
    struct Case {
        foundation::FileKind kind;
        QString key;
        QString chosen;
        QString stored;
    };
    const QString upperCased = programFolder.toUpper();
    const Case cases[] = {
        {foundation::FileKind::Language, QStringLiteral("ini_path"), programFolder + QStringLiteral("Language/de.ini"),
         QStringLiteral("Language/de.ini")},
        {foundation::FileKind::Sound, QStringLiteral("wav_path"), QStringLiteral("/usr/share/sounds/x.wav"),
         QStringLiteral("/usr/share/sounds/x.wav")},
        // On a case-sensitive file system a folder that differs in case is another folder.
        {foundation::FileKind::Skin, QStringLiteral("urf_path"), upperCased + QStringLiteral("a.urf"),
         upperCased + QStringLiteral("a.urf")},
    };
    for (const Case& c : cases) {
        paths.write(c.kind, c.chosen);
        EXPECT_EQ(settings.readString(QStringLiteral("Settings"), c.key), c.stored);
        EXPECT_EQ(paths.read(c.kind), c.chosen);
    }
}

// The count stops at the first free number, not past the highest: with Default, Default1 and
// Default3 taken, the answer is Default2.
TEST_F(RememberedPathsTest, DefaultDatabaseNamesCountUp) {
    QDir().mkpath(programFolder);
    EXPECT_EQ(foundation::nextDefaultDatabaseName(programFolder), QStringLiteral("Default"));
    home.writeFile(QStringLiteral("Markvault/Default.mvd"), "x");
    EXPECT_EQ(foundation::nextDefaultDatabaseName(programFolder), QStringLiteral("Default1"));
    home.writeFile(QStringLiteral("Markvault/Default1.mvd"), "x");
    home.writeFile(QStringLiteral("Markvault/Default3.mvd"), "x");
    EXPECT_EQ(foundation::nextDefaultDatabaseName(programFolder), QStringLiteral("Default2"));
}

// The start folder is the remembered file's folder once a choice is accepted, else the data
// subfolder when it exists, else the program folder. The filter is a '|'-separated list ending in
// "||", and nameFilters starts with its first description. Save proposes Default.mvd, while Open
// after an accepted choice proposes no name.
TEST_F(RememberedPathsTest, DialogStartsInTheRememberedFolderThenTheSubfolderThenTheProgramFolder) {
    foundation::DatabaseFileDialog dialog(paths);
    QDir().mkpath(programFolder);
    EXPECT_EQ(dialog.plan(foundation::FileKind::Database, foundation::DatabaseFileDialog::Mode::Open).startFolder,
              programFolder);

    QDir().mkpath(programFolder + QStringLiteral("data"));
    foundation::FileDialogPlan plan =
        dialog.plan(foundation::FileKind::Database, foundation::DatabaseFileDialog::Mode::Save);
    EXPECT_EQ(plan.startFolder, programFolder + QStringLiteral("data/"));
    EXPECT_EQ(plan.filter, QStringLiteral("Markvault Database File(*.mvd)|*.mvd|All Files (*.*)|*.*||"));
    EXPECT_EQ(plan.nameFilters.front(), QStringLiteral("Markvault Database File(*.mvd)"));
    EXPECT_EQ(plan.defaultExtension, QStringLiteral("mvd"));
    EXPECT_EQ(plan.proposedName, QStringLiteral("Default.mvd"));

    const QString chosen = home.writeFile(QStringLiteral("elsewhere/mine.mvd"), "x");
    EXPECT_EQ(dialog.accept(foundation::FileKind::Database, chosen), chosen);
    plan = dialog.plan(foundation::FileKind::Database, foundation::DatabaseFileDialog::Mode::Open);
    EXPECT_EQ(plan.startFolder, home.path(QStringLiteral("elsewhere/")));
    EXPECT_TRUE(plan.proposedName.isEmpty());

    const foundation::FileDialogPlan language =
        dialog.plan(foundation::FileKind::Language, foundation::DatabaseFileDialog::Mode::Open);
    EXPECT_EQ(language.filter, QStringLiteral("Markvault Language File(*.ini)|*.ini|All Files (*.*)|*.*||"));
}

} // namespace
