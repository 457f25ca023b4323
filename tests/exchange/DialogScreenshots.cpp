// Takes the screenshots of the check dialog and the prompt dialog in docs/screenshots/: the
// MARKVAULT_SCREENSHOTS variable names the folder, and the language is the system's, e.g.
//   MARKVAULT_SCREENSHOTS=docs/screenshots LC_ALL=zh_CN.UTF-8 build/bin/widget_screenshots
//       --gtest_filter='DialogScreenshots.*'
#include "exchange/CheckDialog.h"
#include "exchange/DialogTestSupport.h"
#include "exchange/PromptDialog.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>

using namespace mv;
using exchange::CheckDialog;
using exchange::CheckMode;
using test::LoopbackResponse;

namespace {

class DialogScreenshots : public test::DialogTest {
protected:
    // The folder comes from MARKVAULT_SCREENSHOTS; when it is empty the test skips.
    DialogScreenshots() : folder(qEnvironmentVariable("MARKVAULT_SCREENSHOTS")) {}

    void save(QWidget& widget, const char* name) {
        // Files are named name-zh.png or name-en.png according to chineseDefaults, so runs in the
        // two languages write side by side into one folder.
        const QString language = foundation::chineseDefaults() ? QStringLiteral("zh") : QStringLiteral("en");
        const QString path =
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(QString::fromLatin1(name), language));
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    // Only keeper and short timeouts are set, with no delete, visit or gone-link hooks, since the
    // shots never use them.
    std::unique_ptr<CheckDialog> openDialog(CheckMode mode) {
        CheckDialog::Hooks hooks;
        hooks.keeper = &keeper;
        hooks.timeouts = {3, 1};
        auto dialog = std::make_unique<CheckDialog>(mode, *context, document, *icons, std::move(hooks));
        dialog->show();
        return dialog;
    }

    void fillLinks() {
        // Twelve pages in a "Reading" folder mix working, missing, unauthorised, gone and refused
        // answers, with /photos redirecting to the missing /old-shop; one empty link sits at the
        // root.
        const std::vector<std::pair<const char*, LoopbackResponse>> pages{
            {"/news", {200}}, {"/old-shop", {404}}, {"/members", {401}}, {"/archive", {410}},
            {"/blog", {200}}, {"/forum", {404}},    {"/wiki", {200}},    {"/photos", {302, {}, "/old-shop"}},
            {"/mail", {200}}, {"/music", {200}},    {"/maps", {200}},    {"/docs", {405}},
        };
        store::BookmarkItem* folderItem = addFolder(QStringLiteral("Reading"));
        for (const auto& [path, response] : pages) {
            // path + 1 skips the leading slash, and the first letter is upper-cased: "/old-shop"
            // becomes "Old-shop".
            const QString name = QString::fromLatin1(path + 1);
            server.answer(QString::fromLatin1(path), response);
            addLink(name.at(0).toUpper() + name.mid(1), server.url(QString::fromLatin1(path)), folderItem);
        }
        addLink(QStringLiteral("Empty"), {});
    }

    QString folder;
    QObject keeper;
};

TEST_F(DialogScreenshots, ForTheDocs) {
    if (folder.isEmpty()) {
        GTEST_SKIP() << "takes the documentation's screenshots when MARKVAULT_SCREENSHOTS names a folder";
    }
    fillLinks();
    {
        // With answers held, every worker waits on a request, so all progress lines fill before
        // the running shot is taken.
        server.holdAnswers(true);
        const auto dialog = openDialog(CheckMode::BrokenLinks);
        ASSERT_TRUE(test::waitFor([&dialog] {
            for (int line = 0; line < CheckDialog::kProgressLines; ++line) {
                if (dialog->progressLine(line).text().isEmpty()) {
                    return false;
                }
            }
            return true;
        }));
        save(*dialog, "check-running");
        // The closed dialog's check lives on under keeper; answers are released and it is waited
        // out before the second run, which starts from a quiet server.
        dialog->close();
        server.holdAnswers(false);
        ASSERT_TRUE(test::waitFor([this] { return keeper.children().isEmpty(); }));
    }
    {
        const auto dialog = openDialog(CheckMode::BrokenLinks);
        ASSERT_TRUE(test::waitFor([&dialog] { return !dialog->isCheckBusy() && !dialog->isRunning(); }));
        // Sorting by name gives the broken rows a fixed order in the picture.
        dialog->sortBy(CheckDialog::NameColumn);
        save(*dialog, "check-broken");
    }
    // Copies of three pages give Duplicates mode rows to show.
    for (const char* copy : {"/news", "/wiki", "/blog"}) {
        addLink(QStringLiteral("Copy of %1").arg(QString::fromLatin1(copy + 1)), server.url(QString::fromLatin1(copy)));
    }
    {
        const auto dialog = openDialog(CheckMode::Duplicates);
        dialog->list().setCurrentItem(dialog->list().topLevelItem(0));
        save(*dialog, "check-duplicates");
    }
    // Each prompt kind is shown on its own with the context's texts and saved under its own name.
    for (const auto& [kind, name] : {std::pair{exchange::PromptKind::ConfirmDelete, "prompt-delete"},
                                     std::pair{exchange::PromptKind::HotKeyUnavailable, "prompt-hotkey"},
                                     std::pair{exchange::PromptKind::MoreSkins, "prompt-skins"}}) {
        exchange::PromptDialog prompt(kind, context->texts());
        prompt.show();
        save(prompt, name);
    }
}

} // namespace
