#include "exchange/PageIntake.h"

#include "foundation/SettingsBlocks.h"
#include "store/BookmarkDocument.h"
#include "store/Fingerprint.h"

namespace mv::exchange {
namespace {

// `folder` itself, or its nearest ancestor below which a new item is not too deep: a file deeper
// than the nesting limit still loads, and a page added beside an item down there is kept higher up
// instead of being lost.
store::BookmarkItem* withinNestingLimit(store::BookmarkItem* folder) {
    while (!folder->isRoot() && store::BookmarkTree::isAtNestingLimit(folder)) {
        folder = folder->parent();
    }
    return folder;
}

} // namespace

PageIntake::PageIntake(store::BookmarkDocument& document, const foundation::SetBlock& settings, SaveHook save)
    : document_(document), settings_(settings), save_(std::move(save)) {}

store::BookmarkItem* PageIntake::targetFolder() const {
    const store::BookmarkTree& tree = document_.tree();
    const store::BookmarkItem* selected = tree.currentItem();
    if (settings_.insertPosition == 1 && selected != nullptr && selected->parent() != nullptr) {
        return selected->parent();
    }
    return tree.root();
}

IntakeResult PageIntake::take(const std::optional<IncomingPage>& page) {
    if (!page) {
        return {IntakeOutcome::NotABrowser};
    }
    // A bookmark without an address leads nowhere; it would only stand for a read that failed.
    if (page->address.isEmpty()) {
        return {IntakeOutcome::Failed};
    }
    const store::BookmarkTree& tree = document_.tree();
    if (const store::BookmarkRecord* existing = tree.findByAddress(page->address)) {
        return {IntakeOutcome::AlreadyPresent, tree.itemForRecord(existing)->handle()};
    }
    store::NewItem newItem;
    newItem.title = page->title;
    newItem.fingerprint = store::computeFingerprint(page->address);
    newItem.address = page->address;
    newItem.browserPath = page->browserPath;
    store::BookmarkItem* wanted = targetFolder();
    store::BookmarkItem* parent = withinNestingLimit(wanted);
    store::BookmarkItem* item = document_.createItem(newItem, parent);
    if (item == nullptr) {
        return {IntakeOutcome::Failed};
    }
    if (save_) {
        save_();
    }
    return {IntakeOutcome::Added, item->handle(), parent != wanted};
}

} // namespace mv::exchange
