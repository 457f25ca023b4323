#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace mv::foundation {
struct SetBlock;
} // namespace mv::foundation
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::exchange {

// A page on its way into the database: from a browser window, a drop, or a browser extension.
struct IncomingPage {
    QString title;
    QString address;
    QString browserPath; // the browser's executable; empty when unknown
};

enum class IntakeOutcome { Added, AlreadyPresent, NotABrowser, Failed };

struct IntakeResult {
    IntakeOutcome outcome = IntakeOutcome::Failed;
    std::uint32_t item = 0; // handle of the added or the already present item; 0 otherwise
    // The folder the settings chose is nested at the limit (a file deeper than that loads): the
    // page went into the nearest folder above that can hold it.
    bool keptHigher = false;
};

// Where every page entering the program ends, whichever way it came: the same rules for all, and
// what happened as a value for the window (or whoever asked) to show.
class PageIntake {
public:
    using SaveHook = std::function<void()>;

    // `save` writes the database; it runs after every page added.
    PageIntake(store::BookmarkDocument& document, const foundation::SetBlock& settings, SaveHook save);

    // A page none of whose rules fail is added beside the selected item or under the root, as the
    // settings say, and saved at once. An address already in the tree is not added twice (the same
    // address, not only the same fingerprint: two addresses can share one); no page means the
    // window was no browser's; a page without an address is refused and never stored.
    IntakeResult take(const std::optional<IncomingPage>& page);

private:
    store::BookmarkItem* targetFolder() const;

    store::BookmarkDocument& document_;
    const foundation::SetBlock& settings_;
    SaveHook save_;
};

} // namespace mv::exchange
