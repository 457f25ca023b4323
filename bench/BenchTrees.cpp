/*
 * Builds the inputs the benchmarks share: a generated bookmark tree, and a program context setup
 * that lives inside a temporary folder.
 */
#include "BenchTrees.h"

#include "store/Fingerprint.h"

#include <QTemporaryDir>

namespace mv::bench {

// Item n with n % 100 == 0 opens a new folder under the root, and the next 99 become its links, so
// 1,000 items give 10 folders and 990 links. The first link of each thousand (n = 1, 1001, ...)
// joins the hot list until it is full.
void fillTree(store::BookmarkTree& tree, int count) {
    store::BookmarkItem* folder = nullptr;
    for (int n = 0; n < count; ++n) {
        if (n % 100 == 0) {
            folder =
                tree.createItem({QStringLiteral("Folder %1").arg(n / 100), store::kNoFingerprint, {}, 0}, tree.root());
            continue;
        }
        const QString address =
            QStringLiteral("https://www.site%1.example/articles/%2/index.html?ref=bookmark").arg(n % 997).arg(n);
        store::BookmarkItem* item =
            tree.createItem({QStringLiteral("Article number %1 about something interesting").arg(n),
                             store::computeFingerprint(address), address},
                            folder);
        if (n % 1000 == 1 && tree.hotList().count() < store::kDefaultHotCapacity) {
            tree.addToHotList(item);
        }
    }
}

// Both paths lie inside the folder, so the folder must outlive any context built from this setup.
foundation::AppContext::Setup contextSetupIn(const QTemporaryDir& folder) {
    foundation::AppContext::Setup setup;
    setup.programFolder = folder.filePath(QStringLiteral("program"));
    setup.profilePath = folder.filePath(QStringLiteral("profile.conf"));
    setup.iconLocator = [](const QString&) { return std::optional<QString>(); };
    setup.programFinder = [](const QString&) { return QString(); };
    return setup;
}

} // namespace mv::bench
