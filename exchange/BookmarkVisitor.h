#pragma once

#include <functional>

namespace mv::platform {
class Shell;
}
namespace mv::store {
class BookmarkItem;
class BookmarkTree;
struct BookmarkRecord;
} // namespace mv::store

namespace mv::exchange {

class BrowserRegistry;

// Opens a bookmark: counts the visit, then hands the address to the record's browser or to the
// desktop's handler.
class BookmarkVisitor {
public:
    struct Hooks {
        // An empty link is edited instead of opened.
        std::function<void(store::BookmarkItem*)> openProperties;
        std::function<void(const store::BookmarkRecord&)> addToLastVisited;
    };

    BookmarkVisitor(store::BookmarkTree& tree, BrowserRegistry& browsers, platform::Shell& shell, Hooks hooks = {})
        : tree_(tree), browsers_(browsers), shell_(shell), hooks_(std::move(hooks)) {}

    void visit(store::BookmarkItem* item);

private:
    void open(const store::BookmarkRecord& record);

    store::BookmarkTree& tree_;
    BrowserRegistry& browsers_;
    platform::Shell& shell_;
    Hooks hooks_;
};

} // namespace mv::exchange
