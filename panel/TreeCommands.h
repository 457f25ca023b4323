#pragma once

#include <QString>

#include <functional>

namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::panel {

class TreeExpansion;
class TreeSelection;

// The tree commands as changes of the document, with the focus and expansion that follow them.
// Nothing here draws or scrolls; the tree view does that with what these return.
class TreeCommands {
public:
    enum class Move { Left, Right, Up, Down };

    TreeCommands(store::BookmarkDocument& document, TreeSelection& selection, TreeExpansion& expansion);

    // Called when a new item or a move is refused because the items would nest deeper than the
    // tree allows, so that the user can be told why nothing happened.
    void setNestingLimitHook(std::function<void()> hook) { nestingLimitHook_ = std::move(hook); }

    // A new item directly after the focused one (at the end of the top level without one), or as
    // the last child of the focused item; it is shown and gets the focus. None when it cannot be
    // made (the nesting limit hook hears when the limit is why).
    // A new link, or with `folder` a new empty folder, after the focused item or as its last child.
    store::BookmarkItem* newItem(bool asChild, bool folder = false);
    // Deletes the marked items with their descendants; false when nothing is marked. A single
    // deleted item hands the focus to its next sibling, else its previous one.
    bool deleteMarked();
    // Moves the focused item one step; false when it has no room to go there or would nest too deep.
    bool move(Move direction);
    void expandAll();
    void collapseAll();
    // A title edited in place, cut to the title's length; false when it did not change.
    bool rename(store::BookmarkItem* item, const QString& text);
    // The next item after the focus whose title or address holds the text; it gets the focus.
    store::BookmarkItem* findNext(const QString& text);

private:
    void reportNestingLimit() const;

    store::BookmarkDocument& document_;
    TreeSelection& selection_;
    TreeExpansion& expansion_;
    std::function<void()> nestingLimitHook_;
};

} // namespace mv::panel
