#include "store/BookmarkDocument.h"

#include <algorithm>
#include <unordered_set>

namespace mv::store {

BookmarkDocument::BookmarkDocument(BrowserImages* images) : tree_(images) {}

BookmarkDocument::~BookmarkDocument() = default;

void BookmarkDocument::setModified(bool modified) {
    if (modified_ != modified) {
        modified_ = modified;
        Q_EMIT modifiedChanged(modified);
    }
}

void BookmarkDocument::setPath(const QString& path) {
    if (path_ != path) {
        path_ = path;
        Q_EMIT pathChanged(path);
    }
}

void BookmarkDocument::setHeader(const DatabaseHeader& header) {
    file_.setHeader(header);
    Q_EMIT headerChanged();
}

bool BookmarkDocument::perform(const std::shared_ptr<DocumentCommand>& command) {
    if (!command || !command->apply(*this)) {
        return false;
    }
    setModified(true);
    Q_EMIT performed(command);
    return true;
}

void BookmarkDocument::revert(DocumentCommand& command) {
    command.revert(*this);
    setModified(true);
}

BookmarkItem* BookmarkDocument::createItem(const NewItem& item, BookmarkItem* parent, int row) {
    if (!tree_.ownsItem(parent)) {
        return nullptr;
    }
    BookmarkItem* created = nullptr;
    const std::uint32_t parentHandle = parent->handle();
    perform(std::make_shared<AddItemsCommand>([&](BookmarkTree& tree) {
        created = tree.createItem(item, tree.itemForHandle(parentHandle), row);
        return created != nullptr;
    }));
    return created;
}

bool BookmarkDocument::addItems(const std::function<bool(BookmarkTree&)>& add) {
    return perform(std::make_shared<AddItemsCommand>(add));
}

bool BookmarkDocument::renameItem(BookmarkItem* item, const QString& title) {
    if (!tree_.ownsItem(item) || item->isRoot()) {
        return false;
    }
    RecordEdit edit = RecordEdit::of(*item->record());
    edit.title = title;
    return perform(std::make_shared<EditRecordCommand>(item->handle(), std::move(edit)));
}

bool BookmarkDocument::editRecord(BookmarkItem* item, const RecordEdit& edit) {
    if (!tree_.ownsItem(item) || item->isRoot()) {
        return false;
    }
    return perform(std::make_shared<EditRecordCommand>(item->handle(), edit));
}

bool BookmarkDocument::moveItems(const std::vector<BookmarkItem*>& items, BookmarkItem* parent,
                                 const BookmarkItem* before) {
    if (!tree_.ownsItem(parent) || (before != nullptr && before->parent() != parent)) {
        return false;
    }
    const std::unordered_set<const BookmarkItem*> moving(items.begin(), items.end());
    // The items stand before the first sibling that stays where it is.
    while (before != nullptr && moving.count(before) != 0) {
        before = before->row() + 1 < parent->childCount() ? parent->child(before->row() + 1) : nullptr;
    }
    // Rows are worked out on a copy of the parent's row order, as the moves will leave it.
    std::vector<const BookmarkItem*> order;
    order.reserve(static_cast<std::size_t>(parent->childCount()));
    for (int row = 0; row < parent->childCount(); ++row) {
        order.push_back(parent->child(row));
    }
    std::vector<MoveItemsCommand::Move> moves;
    moves.reserve(items.size());
    for (BookmarkItem* item : items) {
        if (!tree_.ownsItem(item) || item->isRoot()) {
            return false;
        }
        std::erase(order, item);
        const auto at = before == nullptr ? order.end() : std::find(order.begin(), order.end(), before);
        const int row = static_cast<int>(at - order.begin());
        order.insert(at, item);
        moves.push_back({item->handle(), parent->handle(), row});
    }
    return perform(std::make_shared<MoveItemsCommand>(std::move(moves)));
}

void BookmarkDocument::deleteItems(const std::vector<BookmarkItem*>& items) {
    std::vector<std::uint32_t> handles;
    for (const BookmarkItem* item : items) {
        if (tree_.ownsItem(item) && !item->isRoot()) {
            handles.push_back(item->handle());
        }
    }
    perform(std::make_shared<DeleteItemsCommand>(std::move(handles)));
}

void BookmarkDocument::setAllExpanded(bool expanded) {
    perform(std::make_shared<ExpandAllCommand>(expanded));
}

bool BookmarkDocument::setHot(BookmarkItem* item, bool hot, int row) {
    if (!tree_.ownsItem(item) || item->isRoot()) {
        return false;
    }
    return perform(std::make_shared<SetHotCommand>(item->handle(), hot, row));
}

void BookmarkDocument::visit(BookmarkItem* item) {
    if (tree_.ownsItem(item) && !item->isRoot()) {
        tree_.visit(item);
    }
}

void BookmarkDocument::setHeaderInfo(const QString& author, const QString& description) {
    DatabaseHeader header = file_.header();
    setSlotText(header.author, QStringView(author).left(kMaxAuthorLength));
    setSlotText(header.description, QStringView(description).left(kMaxDescriptionLength));
    replaceHeader(header);
}

void BookmarkDocument::replaceHeader(const DatabaseHeader& header) {
    perform(std::make_shared<ReplaceHeaderCommand>(header));
}

PasswordChange BookmarkDocument::changePassword(DatabaseHeader& header, const QString& oldPassword,
                                                const QString& newPassword) {
    const bool unprotected = header.passwordSet == 0 && oldPassword.isEmpty();
    if (!unprotected && !checkPassword(oldPassword, header.storedVerifier())) {
        return PasswordChange::WrongOldPassword;
    }
    header.passwordSet = newPassword.isEmpty() ? 0 : 1;
    header.setVerifier(makeVerifier(newPassword));
    return PasswordChange::Changed;
}

PasswordChange BookmarkDocument::setPassword(const QString& oldPassword, const QString& newPassword) {
    DatabaseHeader header = file_.header();
    const PasswordChange change = changePassword(header, oldPassword, newPassword);
    if (change == PasswordChange::Changed) {
        replaceHeader(header);
    }
    return change;
}

void BookmarkDocument::startNew() {
    tree_.clearAll();
    file_.startNew();
    Q_EMIT headerChanged();
    setPath(QString());
    backedByFile_ = false;
}

FileResult BookmarkDocument::open(const QString& path, const PasswordPrompt& askPassword) {
    tree_.clearAll();
    FileResult result = file_.load(path, tree_, askPassword);
    Q_EMIT headerChanged();
    if (result) {
        setPath(path);
        setModified(false);
    } else {
        // A partly read tree is never shown as if it were the file.
        tree_.clearAll();
        setPath(QString());
    }
    backedByFile_ = result.ok();
    return result;
}

FileResult BookmarkDocument::save() {
    if (path_.isEmpty()) {
        return {FileError::CannotWrite, QStringLiteral("the database has no file name yet")};
    }
    return saveAs(path_);
}

FileResult BookmarkDocument::saveAs(const QString& path) {
    FileResult result = file_.save(path, tree_);
    if (result) {
        setPath(path);
        setModified(false);
        backedByFile_ = true;
    }
    return result;
}

FileResult BookmarkDocument::importDatabase(const QString& path, const PasswordPrompt& askPassword) {
    DatabaseFile other;
    FileResult result;
    const bool added = addItems([&](BookmarkTree& tree) {
        result = other.load(path, tree, askPassword);
        return result.ok();
    });
    if (added) {
        replaceHeader(other.header());
    }
    backedByFile_ = added;
    return result;
}

} // namespace mv::store
