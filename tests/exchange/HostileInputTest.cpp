/*
 * Feeds the program's file readers input they must not accept: files that are not regular files,
 * files larger than their kind allows, and HTML nested past the depth limit. It also checks that
 * deep trees are listed, exported and freed without recursion, and that exports follow the umask
 * while databases are owner-only. OddFiles makes FIFOs, device links and dangling links, and
 * sparse files give large sizes without disk use. A thread with a small stack makes any per-level
 * recursion overflow.
 */
#include "exchange/BookmarkHtml.h"
#include "exchange/Favorites.h"
#include "exchange/JsonListing.h"
#include "exchange/Utf8Output.h"
#include "foundation/AppSettings.h"
#include "foundation/CIniReader.h"
#include "foundation/LocalisedText.h"
#include "store/BookmarkDocument.h"
#include "store/TreeTestSupport.h"
#include "store/TreeWalk.h"
#include "support/OddFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace mv;

namespace {

QByteArray shortcut(const char* address) {
    return QByteArray("[InternetShortcut]\r\nURL=") + address + "\r\n";
}

// Returns -1 for an empty tree. Top-level items have depth 0, so a chain of n levels gives n - 1.
int deepestDepth(const store::BookmarkTree& tree) {
    int deepest = -1;
    tree.forEachItem([&deepest](const store::BookmarkItem* item) { deepest = std::max(deepest, item->depth()); });
    return deepest;
}

// Each reader of a file from outside, asked to read `path`: true when it refused it. None may hang
// (a FIFO without a writer) or read without end (/dev/zero).
struct Reader {
    const char* name;
    std::function<bool(const QString& path)> refuses;
};

TEST(HostileInput, EveryReaderRefusesWhatIsNotARegularFile) {
    test::TestHome home;
    // Each reader defines its own refusal. The database counts CannotRead or NotFound (for a
    // dangling link). The dropped shortcut must also leave the document empty.
    const Reader readers[] = {
        {"database",
         [](const QString& path) {
             store::BookmarkDocument document;
             const store::FileResult result = document.open(path, {});
             return !result &&
                    (result.error == store::FileError::CannotRead || result.error == store::FileError::NotFound);
         }},
        {"bookmark HTML",
         [](const QString& path) {
             store::BookmarkTree tree;
             return exchange::importBookmarkHtml(path, tree, tree.root()) == exchange::HtmlImportResult::CannotOpen;
         }},
        {"Internet shortcut", [](const QString& path) { return !exchange::shortcutAddress(path).has_value(); }},
        {"dropped shortcut",
         [](const QString& path) {
             store::BookmarkDocument document;
             return exchange::readUrlShortcut(document, path).item == nullptr && document.tree().itemCount() == 0;
         }},
        {"language file",
         [](const QString& path) {
             return !foundation::CIniReader(path, QStringLiteral("MENU"), {}).readContent().has_value();
         }},
        // A profile that is not there yet is no fault: the settings start from their defaults.
        {"profile",
         [](const QString& path) {
             return !foundation::AppSettings(path).problem().isEmpty() || !QFileInfo::exists(path);
         }},
    };
    test::OddFiles odd(home);
    // Every oddity is created under a .url name, so readers that go by the extension still try the
    // file. Every reader must refuse every oddity.
    for (const test::Oddity oddity : test::kEveryOddity) {
        const QString path = odd.make(oddity, QStringLiteral("odd-%1.url").arg(static_cast<int>(oddity)));
        ASSERT_FALSE(path.isEmpty()) << test::oddityName(oddity);
        for (const Reader& reader : readers) {
            EXPECT_TRUE(reader.refuses(path)) << reader.name << " read " << test::oddityName(oddity);
        }
    }
}

TEST(HostileInput, FilesLargerThanTheirKindAreRefused) {
    test::TestHome home;
    // Sparse: as large as they claim without taking the disk space.
    const auto sparse = [&home](const char* name, qint64 size) {
        const QString path = home.writeFile(QString::fromLatin1(name), "[InternetShortcut]\nURL=https://x.test/\n");
        QFile(path).resize(size);
        return path;
    };
    // A shortcut one byte over 64 KiB is refused. At 4096 bytes, the same valid content followed
    // by zeros is still read.
    EXPECT_FALSE(exchange::shortcutAddress(sparse("big.url", qint64{64} * 1024 + 1)).has_value());
    EXPECT_FALSE(foundation::CIniReader(sparse("big.ini", foundation::kMaxIniFileBytes + 1), QStringLiteral("MENU"), {})
                     .readContent()
                     .has_value());
    EXPECT_FALSE(foundation::AppSettings(sparse("big.conf", qint64{8} * 1024 * 1024 + 1)).problem().isEmpty());
    EXPECT_TRUE(exchange::shortcutAddress(sparse("small.url", 4096)).has_value());

    // A 3 GB bookmark file is refused before a byte is read: the peak memory hardly moves.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peakBefore = usage.ru_maxrss;
    store::BookmarkTree tree;
    EXPECT_EQ(exchange::importBookmarkHtml(sparse("huge.html", qint64{3} * 1024 * 1024 * 1024), tree, tree.root()),
              exchange::HtmlImportResult::TooLarge);
    EXPECT_EQ(tree.itemCount(), 0);
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - peakBefore, 64 * 1024);
}

// The FIFO, the device link and the dangling link are all skipped. The count of 3 reaches the
// summary as its last line.
TEST(HostileInput, FavoritesSkipAndCountShortcutsThatCannotBeRead) {
    test::TestHome home;
    home.writeFile(QStringLiteral("Favorites/good.url"), shortcut("https://good.test/"));
    test::OddFiles odd(home);
    ASSERT_FALSE(odd.make(test::Oddity::Fifo, QStringLiteral("Favorites/pipe.url")).isEmpty());
    ASSERT_FALSE(odd.make(test::Oddity::DeviceLink, QStringLiteral("Favorites/zero.url")).isEmpty());
    ASSERT_FALSE(odd.make(test::Oddity::DanglingLink, QStringLiteral("Favorites/broken.url")).isEmpty());

    // A relative folder, as given on a command line, from the working folder.
    const QString before = QDir::currentPath();
    // The folder is given as the relative name Favorites, resolved from the working folder. The
    // working folder is put back right after the import, before any check can end the test.
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    store::BookmarkTree tree;
    int unreadable = 0;
    exchange::importFavoritesFolder(tree, QStringLiteral("Favorites"), tree.root(), &unreadable);
    QDir::setCurrent(before);

    EXPECT_EQ(test::shape(tree), "good");
    EXPECT_EQ(store::slotText(tree.root()->child(0)->record()->address), QStringLiteral("https://good.test/"));
    EXPECT_EQ(unreadable, 3);
    const foundation::LocalisedTexts texts;
    const QString summary = exchange::importSummaryText(texts, 0, 1, 0, QStringLiteral("IE"), unreadable);
    EXPECT_TRUE(
        summary.endsWith(QStringLiteral("  %1   3\n\n").arg(texts.text(foundation::Text::MessageUnreadableShortcuts))))
        << summary.toStdString();
}

// Each level opens a folder holding one link, so the file has kLevels folders and kLevels + 1
// links counting the one after them. Folders past the limit are not made, but their links are kept
// higher up. The surplus closing tags climb no higher than the import folder, so after lands
// inside it and the root keeps a single child.
TEST(HostileInput, DeepHtmlKeepsEveryLinkWithinTheNestingLimit) {
    test::TestHome home;
    constexpr int kLevels = store::kMaxNestingDepth + 200;
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n";
    for (int level = 0; level < kLevels; ++level) {
        html += "<DT><H3>f</H3>\n<DL><p>\n<DT><A HREF=\"https://l.test/" + QByteArray::number(level) + "\">l</A>\n";
    }
    for (int level = 0; level < kLevels; ++level) {
        html += "</DL><p>\n";
    }
    // The ends of the folders that were not made close nothing: this link lands in the import folder.
    html += "<DT><A HREF=\"https://after.test/\">after</A>\n";
    const QString path = home.writeFile(QStringLiteral("deep.html"), html);

    store::BookmarkTree tree;
    store::BookmarkItem* folder = exchange::addImportFolder(tree);
    ASSERT_EQ(exchange::importBookmarkHtml(path, tree, folder), exchange::HtmlImportResult::Imported);
    EXPECT_EQ(deepestDepth(tree), store::kMaxNestingDepth - 1);
    int links = 0;
    tree.forEachItem(
        [&links](const store::BookmarkItem* item) { links += store::slotIsEmpty(item->record()->address) ? 0 : 1; });
    EXPECT_EQ(links, kLevels + 1) << "no link is lost";
    EXPECT_EQ(tree.root()->childCount(), 1);
    EXPECT_EQ(folder->child(folder->childCount() - 1)->title(), QStringLiteral("after"));
}

// With umask 022, the HTML export gets 0644 and the desktop link 0744 (with owner execute). The
// database gets 0600 whatever the umask. The umask is restored before the ASSERT so that a failure
// cannot leave it changed.
TEST(HostileInput, OnlyDatabasesAreOwnerOnlyExportsFollowTheUmask) {
    test::TestHome home;
    store::BookmarkDocument document;
    document.createItem({QStringLiteral("T"), 1, QStringLiteral("https://t.test/")}, document.tree().root());
    const mode_t previous = ::umask(022);
    const QString html = home.path(QStringLiteral("out.html"));
    const bool exported = exchange::exportBookmarkHtml(html, document.tree());
    const bool shortcut = exchange::writeDesktopLink(*document.tree().root()->child(0)->record(), home.path()) ==
                          exchange::DesktopLinkResult::Written;
    const bool saved = document.saveAs(home.path(QStringLiteral("db.mvd"))).ok();
    ::umask(previous);
    ASSERT_TRUE(exported && shortcut && saved);
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(mode(html), 0644u);
    EXPECT_EQ(mode(home.path(QStringLiteral("T.desktop"))), 0744u);
    EXPECT_EQ(mode(home.path(QStringLiteral("db.mvd"))), 0600u);
}

// Runs `work` on a thread with a stack far smaller than the usual 8 MiB: a walk that recursed once
// per level would overflow it within a few thousand levels.
void runOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 128 KiB is the whole stack of the worker thread.
    pthread_attr_setstacksize(&attributes, std::size_t{128} * 1024);
    pthread_t thread;
    // The function is copied to the heap, because only a void pointer reaches the thread. The
    // thread takes ownership in a unique_ptr and frees it after running.
    auto* job = new std::function<void()>(work);
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(argument));
                      (*run)();
                      return nullptr;
                  },
                  job),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Two chains are tested: 2000 levels, and one close to kMaxLoadDepth that rebuild still accepts.
// Each chain is one item per level, every item the only child of the one above.
TEST(HostileInput, DeepTreesAreListedExportedAndFreedWithoutRecursion) {
    for (const int levels : {2000, store::kMaxLoadDepth - 10}) {
        std::vector<std::pair<int, std::string>> outline;
        outline.reserve(static_cast<std::size_t>(levels));
        for (int level = 0; level < levels; ++level) {
            outline.emplace_back(level, "d");
        }
        auto tree = std::make_unique<store::BookmarkTree>();
        ASSERT_TRUE(tree->rebuild(test::recordsWithLevels(outline), 0));
        EXPECT_EQ(deepestDepth(*tree), levels - 1);
        runOnSmallStack([&tree, levels] {
            // The indented listing grows with the square of the depth: counted, not kept.
            if (levels <= 2000) {
                // There is one <DL><p> for the top level and one for each item that has a child,
                // which makes levels in total.
                EXPECT_EQ(exchange::bookmarkHtml(*tree).count("<DL><p>"), levels);
                // One array for the top level and one for the children of every item but the last.
                std::ptrdiff_t arrays = 0;
                // The sink counts brackets in each chunk as it arrives and returns true to keep
                // receiving. finish() then flushes whatever is left.
                exchange::Utf8Output json([&arrays](std::span<const char> bytes) {
                    arrays += std::count(bytes.begin(), bytes.end(), '[');
                    return true;
                });
                exchange::writeJsonListing(*tree, json);
                EXPECT_TRUE(json.finish());
                EXPECT_EQ(arrays, levels);
            }
            // Resetting on the small stack checks that destroying a deep tree does not recurse.
            // The nullptr check afterwards confirms the work really ran.
            tree.reset();
        });
        EXPECT_EQ(tree, nullptr);
    }
}

} // namespace
