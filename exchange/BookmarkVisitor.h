#pragma once

#include <QString>

#include <functional>

namespace mv::platform {
class Shell;
}
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
struct BookmarkRecord;
} // namespace mv::store

namespace mv::foundation {
class BrowserRegistry;
} // namespace mv::foundation

namespace mv::exchange {

// Opens an address with a browser of the registry (`browser`, `browserVariant` as a record
// stores them), or with the desktop's handler.
// False when nothing could be started for it (no browser, no desktop handler, an address that
// would read as an option).
bool openLink(const foundation::BrowserRegistry& browsers, platform::Shell& shell, const QString& address, int browser,
              int browserVariant);

// Opens a bookmark: counts the visit, then hands the address to the record's browser or to the
// desktop's handler.
class BookmarkVisitor {
public:
    struct Hooks {
        // An empty link is edited instead of opened.
        std::function<void(store::BookmarkItem*)> openProperties;
        std::function<void(const store::BookmarkRecord&)> addToLastVisited;
        // Nothing could be started for the address: the user is told, the visit is not counted.
        std::function<void(const QString& address)> openFailed;
    };

    BookmarkVisitor(store::BookmarkDocument& document, foundation::BrowserRegistry& browsers, platform::Shell& shell,
                    Hooks hooks = {})
        : document_(document), browsers_(browsers), shell_(shell), hooks_(std::move(hooks)) {}

    void visit(store::BookmarkItem* item);

private:
    store::BookmarkDocument& document_;
    foundation::BrowserRegistry& browsers_;
    platform::Shell& shell_;
    Hooks hooks_;
};

} // namespace mv::exchange
