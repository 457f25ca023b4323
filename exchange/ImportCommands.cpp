#include "exchange/ImportCommands.h"

#include "exchange/Favorites.h"
#include "store/BookmarkTree.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace mv::exchange {
namespace {

void expandSubtree(store::BookmarkTree& tree, store::BookmarkItem* item) {
    tree.setExpanded(item, true);
    for (int row = 0; row < item->childCount(); ++row) {
        expandSubtree(tree, item->child(row));
    }
}

} // namespace

HtmlImportResult runHtmlImport(store::BookmarkTree& tree, const QString& path, const SummarySink& show) {
    QElapsedTimer clock;
    clock.start();
    const int before = tree.itemCount();
    HtmlImportResult result = HtmlImportResult::CannotOpen;
    {
        const store::BookmarkTree::BulkChange bulk(tree);
        store::BookmarkItem* folder = addImportFolder(tree);
        result = importBookmarkHtml(path, tree, folder);
        if (folder != nullptr) {
            expandSubtree(tree, folder);
        }
    }
    showImportSummary(tree, before, clock.elapsed() / 1000, QFileInfo(path).fileName(), show);
    return result;
}

store::BookmarkItem* runFavoritesImport(store::BookmarkTree& tree, bool underSelected, const QString& favorites,
                                        const SummarySink& show) {
    QElapsedTimer clock;
    clock.start();
    const int before = tree.itemCount();
    store::BookmarkItem* parent = underSelected && tree.currentItem() != nullptr ? tree.currentItem() : tree.root();
    store::BookmarkItem* folder = nullptr;
    {
        const store::BookmarkTree::BulkChange bulk(tree);
        folder = importIeFavorites(tree, parent, favorites);
        if (folder != nullptr) {
            expandSubtree(tree, folder);
        }
    }
    showImportSummary(tree, before, clock.elapsed() / 1000, QStringLiteral("IE"), show);
    return folder;
}

} // namespace mv::exchange
