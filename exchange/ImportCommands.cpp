/*
 * Runs the three import commands. Each one counts the tree's items, starts a clock, makes all its
 * additions inside one document.addItems call, and expands the new folder and every folder below
 * it. It then hands a summary to the sink, if there is one. The lambda returns false only when it
 * added nothing. The count taken before the call lets the summary report how many items the import
 * made.
 */
#include "exchange/ImportCommands.h"

#include "exchange/Favorites.h"
#include "foundation/BrowserRegistry.h"
#include "foundation/LocalisedText.h"
#include "store/BookmarkDocument.h"
#include "store/LastVisitList.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace mv::exchange {
namespace {

// The first item after the subtree of `top` in pre-order, or none.
const store::BookmarkItem* pastSubtree(const store::BookmarkItem* top) {
    // Climbs from top toward the root and stops at the first item on that path that has a later
    // sibling, which it returns. Example: top is the last child of A, and A is followed by B, so B
    // is returned.
    for (const store::BookmarkItem* item = top; !item->isRoot(); item = item->parent()) {
        if (item->row() + 1 < item->parent()->childCount()) {
            return item->parent()->child(item->row() + 1);
        }
    }
    // Top lies on the tree's last branch, so its subtree runs to the end of the walk.
    return nullptr;
}

void expandSubtree(store::BookmarkTree& tree, store::BookmarkItem* top) {
    const store::BookmarkItem* end = pastSubtree(top);
    // Stopping at the item past the subtree means top and each of its descendants get expanded,
    // and nothing outside it does.
    for (store::BookmarkItem* item = top; item != end; item = tree.nextInPreOrder(item)) {
        tree.setExpanded(item, true);
    }
}

void showSummary(const store::BookmarkDocument& document, const foundation::LocalisedTexts& texts, int before,
                 const QElapsedTimer& clock, const QString& source, const SummarySink& show, int unreadable = 0) {
    if (show) {
        // The elapsed milliseconds are truncated to whole seconds (1999 ms reports 1). The count
        // after the import is read here, once addItems has returned.
        show(importSummaryText(texts, before, document.tree().itemCount(), clock.elapsed() / 1000, source, unreadable));
    }
}

} // namespace

HtmlImportResult runHtmlImport(store::BookmarkDocument& document, const QString& path,
                               const foundation::LocalisedTexts& texts, const SummarySink& show) {
    QElapsedTimer clock;
    clock.start();
    const int before = document.tree().itemCount();
    HtmlImportResult result = HtmlImportResult::CannotOpen;
    document.addItems([&](store::BookmarkTree& tree) {
        const store::BookmarkTree::BulkChange bulk(tree);
        const store::BookmarkTree::OneClockReading sameTime(tree);
        store::BookmarkItem* folder = addImportFolder(tree);
        // The folder stays and the lambda returns true whatever the read reports, so a file that
        // fails still leaves an empty folder.
        result = importBookmarkHtml(path, tree, folder);
        if (folder != nullptr) {
            expandSubtree(tree, folder);
        }
        return true;
    });
    // The source is the file's name without its directory.
    showSummary(document, texts, before, clock, QFileInfo(path).fileName(), show);
    return result;
}

store::BookmarkItem* runFavoritesImport(store::BookmarkDocument& document, bool underSelected, const QString& favorites,
                                        const foundation::LocalisedTexts& texts, const SummarySink& show) {
    QElapsedTimer clock;
    clock.start();
    const int before = document.tree().itemCount();
    store::BookmarkItem* folder = nullptr;
    int unreadable = 0;
    document.addItems([&](store::BookmarkTree& tree) {
        // The selection becomes the parent only when it is asked for and an item is selected;
        // otherwise the top level is used.
        store::BookmarkItem* parent = underSelected && tree.currentItem() != nullptr ? tree.currentItem() : tree.root();
        const store::BookmarkTree::BulkChange bulk(tree);
        const store::BookmarkTree::OneClockReading sameTime(tree);
        folder = importIeFavorites(tree, parent, favorites, &unreadable);
        if (folder != nullptr) {
            expandSubtree(tree, folder);
        }
        // False only when there is no Favorites folder to import.
        return folder != nullptr;
    });
    showSummary(document, texts, before, clock, QStringLiteral("IE"), show, unreadable);
    return folder;
}

store::BookmarkItem* runLastListImport(store::BookmarkDocument& document, const store::LastVisitList& list,
                                       const foundation::BrowserRegistry& browsers, const QString& folderTitle,
                                       const foundation::LocalisedTexts& texts, const SummarySink& show) {
    QElapsedTimer clock;
    clock.start();
    const int before = document.tree().itemCount();
    store::BookmarkItem* folder = nullptr;
    document.addItems([&](store::BookmarkTree& tree) {
        std::vector<const store::LastVisitEntry*> fresh;
        for (int row = 0; row < list.count(); ++row) {
            const store::LastVisitEntry& entry = list.entry(row);
            // Only a record with the same address counts: another address can share the fingerprint.
            if (entry.fingerprint == store::kNoFingerprint || tree.findByAddress(entry.address) == nullptr) {
                fresh.push_back(&entry);
            }
        }
        // Nothing new: no folder is made, and the function returns null.
        if (fresh.empty()) {
            return false;
        }
        const store::BookmarkTree::BulkChange bulk(tree);
        const store::BookmarkTree::OneClockReading sameTime(tree);
        // The folder is created only now, after at least one fresh row is known.
        folder = tree.createItem({folderTitle, store::kNoFingerprint, {}, store::kFolderImage, {}}, tree.root());
        for (const store::LastVisitEntry* entry : fresh) {
            store::NewItem link;
            // Leading and trailing whitespace is dropped from the row's text.
            link.title = entry->text.trimmed();
            link.fingerprint = entry->fingerprint;
            link.address = entry->address;
            link.browserPath = browsers.browserPath(entry->browser, entry->browserVariant);
            tree.createItem(link, folder);
        }
        expandSubtree(tree, folder);
        return true;
    });
    showSummary(document, texts, before, clock, folderTitle, show);
    return folder;
}

} // namespace mv::exchange
