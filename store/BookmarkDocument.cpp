/*
 * Every change of the data is wrapped in a command and run through perform, revert or reapply,
 * which count themselves as running so that setModified can tell command changes from others.
 * Open, reload and save go through file_, and each successful read or write records diskKey_,
 * diskFacts_ and diskProtection_. checkDisk and writeTree later compare the file on disk against
 * that state. A save first takes the write lock for the resolved path; writeTree then refuses to
 * overwrite a changed or partly read own file unless asked, keeps the old bytes as a backup,
 * writes, and then rotates or removes the backups.
 */
#include "store/BookmarkDocument.h"
#include "store/SampleLink.h"

#include "platform/SafeRead.h"
#include "store/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace mv::store {
namespace {

// Stripped case-insensitively and added again by conflictCopyPath, so a name ending in ".MVD" gets
// a copy ending in ".mvd".
const QString kDatabaseEnding = QStringLiteral(".mvd");

// What identifies an item across a reload, where handles are new: its creation time, title and
// address.
struct ItemIdentity {
    SystemTime created{};
    QString title;
    QString address;

    // A null or root item has no record and so yields no identity; reload then leaves the current
    // item as the rebuild sets it.
    static std::optional<ItemIdentity> of(const BookmarkItem* item) {
        if (item == nullptr || item->isRoot()) {
            return std::nullopt;
        }
        const BookmarkRecord& record = *item->record();
        return ItemIdentity{record.created, slotText(record.title), slotText(record.address)};
    }
    bool matches(const BookmarkRecord& record) const {
        // The creation time is compared as raw bytes of SystemTime, not field by field; the texts
        // are compared up to their first NUL.
        return std::memcmp(&record.created, &created, sizeof created) == 0 && slotText(record.title) == title &&
               slotText(record.address) == address;
    }
};

} // namespace

BookmarkDocument::BookmarkDocument(BrowserImages* images)
    : images_(images), tree_(images), lockFolder_(platform::defaultLockFolder()) {}

BookmarkDocument::~BookmarkDocument() = default;

void BookmarkDocument::setModified(bool modified) {
    // A modification reported while commandsRunning_ is zero came from outside perform, revert and
    // reapply, so it is announced as one no undo covers; setModified(false) never announces it.
    if (modified && commandsRunning_ == 0) {
        Q_EMIT changedOutsideCommands();
    }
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
    guardCoreDumps();
    Q_EMIT headerChanged();
}

void BookmarkDocument::guardCoreDumps() {
    // A protected database's records (and a password typed for it) stay out of core dumps.
    if (file_.header().passwordSet == 1) {
        // An existing guard is kept, not replaced, when the header changes again while still
        // protected.
        if (!noCoreDumps_) {
            noCoreDumps_.emplace();
        }
    } else {
        noCoreDumps_.reset();
    }
}

namespace {

std::optional<PasswordVerifier> protectionOf(const DatabaseHeader& header) {
    // Gives the stored verifier only when passwordSet is 1; writeTree compares it with
    // diskProtection_ to tell a newly set or changed password.
    return header.passwordSet == 1 ? std::optional(header.storedVerifier()) : std::nullopt;
}

} // namespace

// Unties the document from any file version: checkDisk reports NoFile until diskKey_ is set again,
// and the partial flag no longer blocks saves.
void BookmarkDocument::forgetDisk() {
    diskKey_.clear();
    diskFacts_ = {};
    diskProtection_.reset();
    partial_ = false;
    partialReason_.clear();
}

void BookmarkDocument::setLocking(const QString& folder, std::chrono::milliseconds wait) {
    lockFolder_ = folder;
    lockWait_ = wait;
}

bool BookmarkDocument::perform(const std::shared_ptr<DocumentCommand>& command) {
    if (!command) {
        return false;
    }
    // Keeps commandsRunning_ raised through apply and the setModified call below, so that neither
    // emits changedOutsideCommands.
    const CommandRunning running(*this);
    // A command that fails to apply leaves the modified flag as it was and is not announced, so no
    // undo stack receives it.
    if (!command->apply(*this)) {
        return false;
    }
    setModified(true);
    Q_EMIT performed(command);
    return true;
}

void BookmarkDocument::revert(DocumentCommand& command) {
    const CommandRunning running(*this);
    command.revert(*this);
    setModified(true);
}

bool BookmarkDocument::reapply(DocumentCommand& command) {
    const CommandRunning running(*this);
    if (!command.apply(*this)) {
        return false;
    }
    setModified(true);
    return true;
}

BookmarkItem* BookmarkDocument::createItem(const NewItem& item, BookmarkItem* parent, int row) {
    if (!tree_.ownsItem(parent)) {
        return nullptr;
    }
    BookmarkItem* created = nullptr;
    // The lambda looks the parent up by handle inside the tree it is given when it runs, rather
    // than keeping the pointer passed in here.
    const std::uint32_t parentHandle = parent->handle();
    perform(std::make_shared<AddItemsCommand>(
        [&](BookmarkTree& tree) {
            created = tree.createItem(item, tree.itemForHandle(parentHandle), row);
            return created != nullptr;
        },
        item.imageOverride == kFolderImage ? StepKind::NewFolder : StepKind::Add));
    // Null when the command failed to apply or the parent is not in this tree.
    return created;
}

bool BookmarkDocument::addItems(const std::function<bool(BookmarkTree&)>& add, StepKind kind) {
    return perform(std::make_shared<AddItemsCommand>(add, kind));
}

bool BookmarkDocument::renameItem(BookmarkItem* item, const QString& title) {
    if (!tree_.ownsItem(item) || item->isRoot()) {
        return false;
    }
    // The edit starts from every current value of the record, so only the title differs.
    RecordEdit edit = RecordEdit::of(*item->record());
    edit.title = title;
    return perform(std::make_shared<EditRecordCommand>(item->handle(), std::move(edit), StepKind::Rename));
}

bool BookmarkDocument::editRecord(BookmarkItem* item, const RecordEdit& edit) {
    if (!tree_.ownsItem(item) || item->isRoot()) {
        return false;
    }
    return perform(std::make_shared<EditRecordCommand>(item->handle(), edit));
}

bool BookmarkDocument::moveItems(const std::vector<BookmarkItem*>& items, BookmarkItem* parent,
                                 const BookmarkItem* before) {
    // `before` must be a child of `parent`; a null `before` means the end of its children.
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
            // Returns before any command runs, so one foreign or root item leaves every item in
            // place.
            return false;
        }
        // Each item is taken out of the copy and put back before `before`, and the row recorded is
        // its index after the earlier moves. Example: with A B C D, moving D then A before B gives
        // A D B C (D at row 1), then D A B C (A at row 1).
        std::erase(order, item);
        const auto at = before == nullptr ? order.end() : std::find(order.begin(), order.end(), before);
        const int row = static_cast<int>(at - order.begin());
        order.insert(at, item);
        moves.push_back({item->handle(), parent->handle(), row});
    }
    return perform(std::make_shared<MoveItemsCommand>(std::move(moves)));
}

void BookmarkDocument::deleteItems(const std::vector<BookmarkItem*>& items, StepKind kind) {
    std::vector<std::uint32_t> handles;
    for (const BookmarkItem* item : items) {
        // Items of another tree and the root are dropped silently rather than failing the whole
        // deletion.
        if (tree_.ownsItem(item) && !item->isRoot()) {
            handles.push_back(item->handle());
        }
    }
    // Many rows leaving one by one would make every view follow each of them.
    constexpr std::size_t kAnnouncedOneByOne = 64;
    // Declared here so that the bulk change spans the whole perform call below; with 64 handles or
    // fewer, each removal is announced by itself.
    std::optional<BookmarkTree::BulkChange> bulk;
    if (handles.size() > kAnnouncedOneByOne) {
        bulk.emplace(tree_);
    }
    perform(std::make_shared<DeleteItemsCommand>(std::move(handles), kind));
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
        // Runs outside perform and no CommandRunning is active, so nothing reaches an undo stack.
        tree_.visit(item);
    }
}

void BookmarkDocument::setHeaderInfo(const QString& author, const QString& description) {
    DatabaseHeader header = file_.header();
    // Author and description are cut to 47 and 127 characters before being stored in the header
    // copy.
    setSlotText(header.author, QStringView(author).left(kMaxAuthorLength));
    setSlotText(header.description, QStringView(description).left(kMaxDescriptionLength));
    // Goes through a command, so the new header info can be undone like any edit.
    replaceHeader(header);
}

void BookmarkDocument::replaceHeader(const DatabaseHeader& header) {
    perform(std::make_shared<ReplaceHeaderCommand>(header));
}

PasswordChange BookmarkDocument::changePassword(DatabaseHeader& header, const QString& oldPassword,
                                                const QString& newPassword) {
    // Only an unprotected header with an empty old password skips the check; a non-empty old
    // password on an unprotected header is still checked against the stored verifier.
    const bool unprotected = header.passwordSet == 0 && oldPassword.isEmpty();
    if (!unprotected && !checkPassword(oldPassword, header.storedVerifier())) {
        return PasswordChange::WrongOldPassword;
    }
    header.passwordSet = newPassword.isEmpty() ? 0 : 1;
    // A verifier is made even from an empty new password, while passwordSet goes to 0.
    header.setVerifier(makeVerifier(newPassword));
    return PasswordChange::Changed;
}

PasswordChange BookmarkDocument::setPassword(const QString& oldPassword, const QString& newPassword) {
    DatabaseHeader header = file_.header();
    const PasswordChange change = changePassword(header, oldPassword, newPassword);
    // A wrong old password leaves the header, the modified flag and the undo history untouched.
    if (change == PasswordChange::Changed) {
        replaceHeader(header);
    }
    return change;
}

void BookmarkDocument::startNew() {
    tree_.clearAll();
    file_.startNew();
    // The core-dump guard follows the freshly reset header before headerChanged, and replaced is
    // emitted last, after path and disk state are already cleared.
    guardCoreDumps();
    Q_EMIT headerChanged();
    setPath(QString());
    backedByFile_ = false;
    forgetDisk();
    Q_EMIT replaced();
}

void BookmarkDocument::resetTree(bool sampleLink) {
    // Header, path and disk state stay as they are; only the tree is emptied.
    tree_.clearAll();
    if (sampleLink) {
        addSampleLink(tree_);
    }
    Q_EMIT replaced();
}

void BookmarkDocument::startNewAt(const QString& path) {
    startNew();
    // diskFacts_ stays empty (not existing), so checkDisk reports Unchanged while the file is
    // absent, and writeTree treats a file that appears meanwhile as changed on disk.
    diskKey_ = fileKey(path);
}

FileResult BookmarkDocument::open(const QString& path, const PasswordPrompt& askPassword) {
    FileResult result = file_.load(path, tree_, askPassword);
    // A failure that left the tree intact returns before any signal or state change.
    if (!result && !file_.treeLost()) {
        // Nothing of the open database was touched: it stays open as it was.
        return result;
    }
    guardCoreDumps();
    Q_EMIT headerChanged();
    forgetDisk();
    Q_EMIT replaced();
    if (result) {
        setPath(path);
        setModified(false);
        diskKey_ = fileKey(path);
        // What a save killed half way left beside the file goes now, not an hour after some save.
        platform::removeStaleTemporaries(QFileInfo(diskKey_).absolutePath());
        diskFacts_ = file_.fileFacts();
        diskProtection_ = protectionOf(file_.header());
        partial_ = result.partial;
        partialReason_ = result.partial ? result.reason : QString();
    } else {
        // A partly read tree is never shown as if it were the file.
        tree_.clearAll();
        setPath(QString());
    }
    backedByFile_ = result.ok();
    return result;
}

FileResult BookmarkDocument::reload(const PasswordPrompt& askPassword) {
    if (path_.isEmpty()) {
        return {FileError::NotFound};
    }
    // The identity is captured before loading, since item handles do not survive the rebuild.
    const std::optional<ItemIdentity> focused = ItemIdentity::of(tree_.currentItem());
    const DatabaseHeader before = file_.header();
    // Loading into a separate tree leaves tree_ untouched on failure; only the header, which load
    // may have changed, needs restoring.
    BookmarkTree loaded(images_);
    FileResult result = file_.load(path_, loaded, askPassword);
    if (!result) {
        file_.setHeader(before);
        return result;
    }
    // The loaded tree moves over as the file format carries it: levels, expansion, marks, hot list.
    FlatTree flat = loaded.flatten();
    // tree_ stays the same object and only its contents are rebuilt from the flattened records and
    // hot count.
    tree_.clearAll();
    tree_.rebuild(flat.records, flat.hotCount);
    if (focused) {
        // The first record in list order that matches wins when several share creation time, title
        // and address.
        for (const BookmarkRecord* record : tree_.recordList()) {
            if (focused->matches(*record)) {
                tree_.setCurrentItem(tree_.itemForRecord(record));
                break;
            }
        }
    }
    guardCoreDumps();
    Q_EMIT headerChanged();
    diskKey_ = fileKey(path_);
    diskFacts_ = file_.fileFacts();
    diskProtection_ = protectionOf(file_.header());
    partial_ = result.partial;
    partialReason_ = result.partial ? result.reason : QString();
    backedByFile_ = true;
    setModified(false);
    Q_EMIT replaced();
    return result;
}

DiskChange BookmarkDocument::checkDisk() {
    if (diskKey_.isEmpty()) {
        return DiskChange::NoFile;
    }
    const platform::FileFacts now = platform::fileFactsOf(diskKey_);
    if (!now.exists) {
        // A file that never existed since the document last looked (as after startNewAt) is
        // Unchanged, not Gone.
        return diskFacts_.exists ? DiskChange::Gone : DiskChange::Unchanged;
    }
    // Metadata is compared first, and the file is read only when it differs; a read failure counts
    // as Changed.
    if (now.sameVersionAs(diskFacts_)) {
        return DiskChange::Unchanged;
    }
    QByteArray current;
    const platform::ReadOutcome read = platform::readRegularFile(diskKey_, kMaxDatabaseFileBytes, current, true);
    if (!read || read.facts.digest != diskFacts_.digest) {
        return DiskChange::Changed;
    }
    // The same bytes under a new date (a sync client rewrote them, a touch): nothing to reload.
    diskFacts_ = read.facts;
    return DiskChange::Unchanged;
}

FileResult BookmarkDocument::holdLock(const QString& path) {
    const QString key = fileKey(path);
    // A lock already held for the same key counts as success and is not taken again.
    if (heldLock_.isHeld() && heldLock_.key() == key) {
        return {};
    }
    platform::WriteLock lock;
    FileResult result = lockFor(key, lock);
    if (result) {
        // On failure heldLock_ keeps whatever lock it held before.
        heldLock_ = std::move(lock);
    }
    return result;
}

FileResult BookmarkDocument::lockFor(const QString& key, platform::WriteLock& lock) {
    // When heldLock_ covers the key, `lock` stays unheld and the write proceeds under the held
    // lock.
    if (heldLock_.isHeld() && heldLock_.key() == key) {
        return {};
    }
    platform::LockFailure why;
    lock = platform::WriteLock::acquire(key, lockWait_, lockFolder_, &why);
    return lock.isHeld() ? FileResult{} : FileResult{FileError::Locked, why.reason()};
}

FileResult BookmarkDocument::save(const SaveOptions& options) {
    if (path_.isEmpty()) {
        return {FileError::CannotWrite, QStringLiteral("the database has no file name yet")};
    }
    return saveAs(path_, options);
}

FileResult BookmarkDocument::saveAs(const QString& path, const SaveOptions& options) {
    const QString key = fileKey(path);
    // Held for the rest of saveAs, so the write and the path and flag updates after it all happen
    // under the lock.
    platform::WriteLock lock;
    FileResult result = lockFor(key, lock);
    if (result) {
        result = writeTree(key, options);
    }
    if (result) {
        setPath(path);
        setModified(false);
        backedByFile_ = true;
        Q_EMIT saved();
    }
    return result;
}

FileResult BookmarkDocument::writeTree(const QString& key, const SaveOptions& options) {
    // Compared by resolved key, so two spellings of the same file count as the document's own
    // file.
    const bool ownFile = key == diskKey_;
    if (ownFile && partial_ && !options.overwrite) {
        return {FileError::PartlyLoaded, partialReason_};
    }
    // What is there now: compared with what was read, and kept as the backup.
    QByteArray current;
    const platform::ReadOutcome read = platform::readRegularFile(key, kMaxDatabaseFileBytes, current);
    // A missing target is fine (a first save); any other read failure stops the save before
    // anything is written.
    if (!read && read.error != platform::ReadError::NotFound) {
        return {FileError::CannotWrite, read.reason()};
    }
    if (ownFile && !options.overwrite) {
        // Changed when the file appeared or vanished, or when its metadata differs and its bytes
        // also hash differently; a file that was only touched still passes.
        const bool changed =
            read.facts.exists != diskFacts_.exists || (read.facts.exists && !read.facts.sameVersionAs(diskFacts_) &&
                                                       platform::contentDigest(current) != diskFacts_.digest);
        if (changed) {
            return {FileError::ChangedOnDisk};
        }
    }
    if (read.facts.links > 1 && !options.inPlaceWhenHardLinked) {
        return {FileError::HardLinked};
    }
    const QDateTime now = tree_.now();
    DatabaseBackups backups(key, backups_);
    // The versions kept so far open without the password just set (or with the old one): they go,
    // and so does the file this save replaces, instead of outliving the protection as backups.
    const std::optional<PasswordVerifier> protection = protectionOf(file_.header());
    // True when the own file gets a password, or a different one, from what was last on disk.
    const bool newProtection = ownFile && protection && protection != diskProtection_;
    // A write in place is not atomic: the old bytes are kept first, whatever the policy, so that a
    // write cut short can be restored.
    const bool inPlace = read.facts.links > 1;
    QString kept;
    // Nothing is kept when the target did not exist; a new protection skips the policy backup, but
    // an in-place write still keeps one.
    if (read.ok() && (inPlace || (backups_.enabled && !newProtection))) {
        const platform::WriteOutcome backedUp = backups.keep(current, now, &kept);
        if (!backedUp) {
            return {
                FileError::CannotWrite,
                QStringLiteral("the backup in %1 could not be written: %2").arg(backups.folder(), backedUp.reason())};
        }
    }
    // In-place writes are allowed for this one save only and switched off again right after it.
    file_.allowInPlaceWrites(options.inPlaceWhenHardLinked);
    FileResult saved = file_.save(key, tree_);
    file_.allowInPlaceWrites(false);
    if (!saved) {
        if (!kept.isEmpty() && !inPlace) {
            // A failed save removes its backup unless it wrote in place.
            QFile::remove(kept); // the file it kept is still there; in place, it may be cut short
        }
        return saved;
    }
    if (newProtection) {
        // The old unprotected versions go, including the backup just kept of the replaced file.
        saved.backupsRemoved = backups.removeAll();
    } else if (backups_.enabled) {
        backups.rotate(now);
    } else if (!kept.isEmpty()) {
        QFile::remove(kept); // kept only for the time of the write
    }
    // The written file becomes the version later checks compare with, and it is no longer partial.
    diskKey_ = key;
    diskFacts_ = file_.fileFacts();
    diskProtection_ = protection;
    partial_ = false;
    partialReason_.clear();
    return saved;
}

// "Links.mvd" becomes "Links (conflict <time>).mvd"; if that exists, " 2" goes before the closing
// parenthesis, then " 3", and so on until a free name is found.
QString BookmarkDocument::conflictCopyPath(const QString& path, const QDateTime& when) {
    const QFileInfo file(path);
    QString name = file.fileName();
    if (name.endsWith(kDatabaseEnding, Qt::CaseInsensitive)) {
        name.chop(kDatabaseEnding.size());
    }
    const QString stem = file.dir().filePath(
        name + QStringLiteral(" (conflict %1").arg(when.toString(QStringLiteral("yyyy-MM-dd HHmmss"))));
    QString copy = stem + QStringLiteral(")") + kDatabaseEnding;
    for (int number = 2; QFileInfo::exists(copy); ++number) {
        copy = stem + QStringLiteral(" %1)").arg(number) + kDatabaseEnding;
    }
    return copy;
}

FileResult BookmarkDocument::saveConflictCopy(const QString& path) {
    return saveAs(conflictCopyPath(path, tree_.now()));
}

FileResult BookmarkDocument::importDatabase(const QString& path, const PasswordPrompt& askPassword) {
    DatabaseFile other;
    FileResult result;
    // The attach runs inside one add command and hands its result out through `result`; a failed
    // attach adds nothing.
    const bool added = addItems([&](BookmarkTree& tree) {
        result = other.attach(path, tree, askPassword);
        return result.ok();
    });
    if (added) {
        // The header is replaced by a second command, so an undo first takes back the header and
        // then the items.
        replaceHeader(other.header());
    }
    backedByFile_ = added;
    return result;
}

} // namespace mv::store
