#pragma once

#include "panel/LinkListModel.h"

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::store {
class BookmarkDocument;
class BookmarkItem;
} // namespace mv::store

namespace mv::panel {

// The hot list as the list widget shows it: each row is a bookmark of the tree. Rows come and go
// only through the document, so that a record's hot mark and its row never disagree.
class HotListModel : public LinkListModel {
    Q_OBJECT
public:
    // Set by the view.
    struct Hooks {
        // Opens the bookmark: counts the visit and puts it on top of the last-visited list.
        std::function<void(store::BookmarkItem*)> visit;
        // Runs the property sheet for the bookmark; true when it closed with OK.
        std::function<bool(store::BookmarkItem*)> edit;
    };

    HotListModel(store::BookmarkDocument& document, const foundation::AppContext& context,
                 const widgets::IconList& icons, QObject* parent = nullptr);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    int rowCount(const QModelIndex& parent = {}) const override;
    store::BookmarkItem* itemAt(int row) const;

    bool canEdit() const override { return true; }
    void visitRow(int row) override;
    // A row edited from here shows its address beside the title, so the user sees what changed.
    bool editRow(int row) override;
    bool deleteRow(int row) override;
    bool moveRowTo(int from, int to) override;

    // The Hot command: puts the items, in order, on top of the list while it holds fewer rows than
    // the options allow; items already there are skipped. Returns how many went in.
    int markHot(const std::vector<store::BookmarkItem*>& items);
    // After the bookmark was edited elsewhere (the tree, a browser change): its row shows the
    // title alone again.
    void refreshRow(const store::BookmarkItem* item);

protected:
    QString rowText(int row) const override;
    int rowImage(int row) const override;
    QString rowTooltip(int row) const override;

private:
    void followTree();
    void rowChanged(int row);

    store::BookmarkDocument& document_;
    const foundation::AppContext& context_;
    Hooks hooks_;
    std::unordered_set<std::uint32_t> showsAddress_;
};

} // namespace mv::panel
