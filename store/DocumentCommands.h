#pragma once

#include "store/BookmarkTree.h"
#include "store/DatabaseHeader.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mv::store {

class BookmarkDocument;

// What a user act did, as the Undo and Redo commands name it.
enum class StepKind {
    Add,
    NewFolder,
    Delete,
    Move,
    Rename,
    Edit,
    Hot,
    HotOrder,
    Expand,
    Properties,
    Import,
    Grab,
    Paste,
    Cut,
    ClearEmpty,
    UseNewAddress,
};

struct StepName {
    StepKind kind = StepKind::Edit;
    int count = 1; // the items it touched, where the name counts them
    bool operator==(const StepName&) const = default;
};

// One change of the database that can be taken back. Commands name items by handle, so they stay
// valid while other commands come and go; apply() after revert() does the same change again.
class DocumentCommand {
public:
    virtual ~DocumentCommand() = default;
    // False when the change cannot be made (an item is gone, a move would break the tree); the
    // document is then exactly as before.
    virtual bool apply(BookmarkDocument& document) = 0;
    virtual void revert(BookmarkDocument& document) = 0;
    // The name of the change when it stands alone as an undo step.
    virtual StepName name() const = 0;

protected:
    // The document's tree, which only commands change.
    static BookmarkTree& treeOf(BookmarkDocument& document);
};

// Items that a function adds to the tree (a new item, an import). Reverting takes them out whole;
// applying again puts the same items back.
class AddItemsCommand : public DocumentCommand {
public:
    // `add` creates items through the tree and says whether it succeeded; on failure whatever it
    // added is taken out again.
    explicit AddItemsCommand(std::function<bool(BookmarkTree&)> add, StepKind kind = StepKind::Add)
        : add_(std::move(add)), kind_(kind) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {kind_, addedCount_}; }
    // The topmost items the command added, in the order they were made.
    const std::vector<std::uint32_t>& added() const { return added_; }

private:
    std::function<bool(BookmarkTree&)> add_;
    StepKind kind_;
    std::vector<std::uint32_t> added_;
    int addedCount_ = 0; // with the items inside the added folders
    std::optional<DetachedItems> detached_;
};

class DeleteItemsCommand : public DocumentCommand {
public:
    explicit DeleteItemsCommand(std::vector<std::uint32_t> handles, StepKind kind = StepKind::Delete)
        : handles_(std::move(handles)), kind_(kind) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {kind_, static_cast<int>(handles_.size())}; }

private:
    std::vector<std::uint32_t> handles_;
    StepKind kind_;
    DetachedItems detached_;
};

// Moves items one after another; each lands at a row of its new parent counted after the move.
class MoveItemsCommand : public DocumentCommand {
public:
    struct Move {
        std::uint32_t item;
        std::uint32_t parent; // 0: the top level
        int row;              // -1: last
    };
    explicit MoveItemsCommand(std::vector<Move> moves) : moves_(std::move(moves)) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {StepKind::Move, static_cast<int>(moves_.size())}; }

private:
    void undoMoves(BookmarkTree& tree, std::size_t count);

    std::vector<Move> moves_;
    std::vector<Move> origins_; // where each moved item came from
    std::vector<std::pair<std::uint32_t, BookmarkRecord>> parentsBefore_;
};

// The property sheet's change of one record, or a rename.
class EditRecordCommand : public DocumentCommand {
public:
    EditRecordCommand(std::uint32_t handle, RecordEdit edit, StepKind kind = StepKind::Edit)
        : handle_(handle), edit_(std::move(edit)), kind_(kind) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {kind_, 1}; }

private:
    std::uint32_t handle_;
    RecordEdit edit_;
    StepKind kind_;
    std::optional<BookmarkRecord> before_;
    std::optional<BookmarkRecord> after_;
};

class ExpandAllCommand : public DocumentCommand {
public:
    explicit ExpandAllCommand(bool expand) : expand_(expand) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {StepKind::Expand, 1}; }

private:
    bool expand_;
    std::vector<std::uint32_t> changed_;
};

// Puts an item into the hot list at a row (-1 = last), or takes it out.
class SetHotCommand : public DocumentCommand {
public:
    SetHotCommand(std::uint32_t handle, bool hot, int row = -1) : handle_(handle), hot_(hot), row_(row) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {StepKind::Hot, 1}; }

private:
    std::uint32_t handle_;
    bool hot_;
    int row_;
    int changedRow_ = -1;
    BookmarkRecord before_{};
};

// Author, description, password: the database header as a whole.
class ReplaceHeaderCommand : public DocumentCommand {
public:
    explicit ReplaceHeaderCommand(const DatabaseHeader& header) : after_(header) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {StepKind::Properties, 1}; }

private:
    DatabaseHeader after_;
    DatabaseHeader before_{};
};

} // namespace mv::store
