// Takes the screenshots of the settings pages and of the shipped skins in docs/screenshots/: the
// MARKVAULT_SCREENSHOTS variable names the folder, and the language is the system's, e.g.
//   MARKVAULT_SCREENSHOTS=docs/screenshots LC_ALL=zh_CN.UTF-8 build/bin/widget_screenshots
//       --gtest_filter='SettingsScreenshots.*'
#include "foundation/LocalisedText.h"
#include "options/CPageOption.h"
#include "options/RecordingContext.h"
#include "options/SettingsSheet.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/CMultiTree.h"
#include "panel/PanelTestSupport.h"
#include "shell/CMainFrame.h"
#include "shell/Skins.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"
#include "widgets/CUrlPropertySheet.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

using namespace mv;

namespace {

class SettingsScreenshots : public testing::Test {
protected:
    // The comma operator runs ensureWidgets before the context is built; home and recorded are
    // declared earlier, so they exist by then.
    SettingsScreenshots()
        : folder(qEnvironmentVariable("MARKVAULT_SCREENSHOTS")),
          context((test::ensureWidgets(), test::recordingContext(home, recorded))) {
        // Creates the program folder in the temporary home and stores a grab_success sound
        // relative to it, so the Sound page shot shows a filled row.
        QDir().mkpath(context->programFolder());
        context->settings().writeString(QStringLiteral("Settings\\Sound"), QStringLiteral("grab_success"),
                                        QStringLiteral("Sound/ding.wav"));
    }
    // The application style sheet outlives the fixture, so clearing it keeps the last skin from
    // carrying into later tests.
    ~SettingsScreenshots() override { qApp->setStyleSheet(QString()); }

    void save(QWidget& widget, const QString& name) {
        // The language suffix lets shots of both languages share one folder, e.g.
        // settings-sound-zh.png when chineseDefaults() is true.
        const QString language = foundation::chineseDefaults() ? QStringLiteral("zh") : QStringLiteral("en");
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, language));
        // A failed save is reported with its path, but the remaining shots still run.
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<options::SettingsSheet> sheet(bool hotKeysAvailable) {
        options::SettingsSheet::Hooks hooks;
        hooks.hotKeysAvailable = hotKeysAvailable;
        auto settings = std::make_unique<options::SettingsSheet>(*context, std::move(hooks));
        settings->sheet().show();
        return settings;
    }

    // The main panel with a few bookmarks, the way a user sees it.
    std::unique_ptr<shell::CMainFrame> frame(store::BookmarkDocument& document, const widgets::IconList& icons) {
        // A Reading folder under the root holding four bookmarks, each fingerprinted from its
        // address.
        store::BookmarkItem* folderItem =
            document.createItem({QStringLiteral("Reading"), store::kNoFingerprint, {}, 0}, document.tree().root());
        for (const char* name : {"News", "Weather", "Recipes", "Maps"}) {
            const QString address = QStringLiteral("https://%1.example.test/").arg(QString::fromLatin1(name));
            document.createItem({QString::fromLatin1(name), store::computeFingerprint(address), address}, folderItem);
        }
        // The caller declares document and icons before the window, so they are destroyed after
        // it.
        auto window = std::make_unique<shell::CMainFrame>(*context, document, icons, messages);
        window->view().tree().expandAll();
        window->resize(300, 420);
        window->show();
        return window;
    }

    QString folder;
    test::TestHome home;
    test::RecordedServices recorded;
    std::unique_ptr<foundation::AppContext> context;
    test::RecordingMessages messages;
};

// Skipped unless the variable names a folder, so ordinary test runs write no files.
TEST_F(SettingsScreenshots, ForTheDocs) {
    if (folder.isEmpty()) {
        GTEST_SKIP() << "takes the documentation's screenshots when MARKVAULT_SCREENSHOTS names a folder";
    }
    const std::vector<std::pair<int, QString>> pages{{0, QStringLiteral("settings-general")},
                                                     {1, QStringLiteral("settings-advanced")},
                                                     {2, QStringLiteral("settings-sound")}};
    for (const auto& [page, name] : pages) {
        // A fresh sheet per page, shown before switching to it.
        const auto settings = sheet(true);
        settings->sheet().setCurrentPage(page);
        save(settings->sheet(), name);
    }
    {
        // hotKeysAvailable false gives the greyed General page.
        const auto settings = sheet(false);
        settings->sheet().setCurrentPage(0);
        save(settings->sheet(), QStringLiteral("settings-general-no-hotkeys"));
    }
    // Per skin: load the .qss from the source tree, shoot the panel, then shoot the Advanced page
    // under that skin; document and icons are rebuilt each round.
    for (const char* skin : {"light", "dark", "high-contrast"}) {
        // MARKVAULT_SOURCE_DIR is pasted as a string literal beside the path, so the two join at
        // compile time.
        const QString file = QStringLiteral(MARKVAULT_SOURCE_DIR "/skins/%1.qss").arg(QString::fromLatin1(skin));
        // A skin that fails to load stops the test before any shot is taken under it.
        ASSERT_TRUE(shell::loadSkin(*context, file)) << skin;
        store::BookmarkDocument document(&context->browsers());
        const widgets::IconList icons(context->browsers());
        const auto window = frame(document, icons);
        shell::applyPanelSkin(*window);
        save(*window, QStringLiteral("skin-%1").arg(QString::fromLatin1(skin)));
        const auto settings = sheet(true);
        settings->sheet().setCurrentPage(1);
        save(settings->sheet(), QStringLiteral("skin-%1-settings").arg(QString::fromLatin1(skin)));
    }
}

} // namespace
