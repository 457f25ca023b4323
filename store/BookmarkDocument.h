#pragma once

#include "platform/Secrets.h"
#include "platform/WriteLock.h"
#include "store/Backups.h"
#include "store/BookmarkTree.h"
#include "store/DatabaseFile.h"
#include "store/DocumentCommands.h"
#include "store/TreeViewState.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace mv::store {

inline constexpr int kMaxAuthorLength = 47;
inline constexpr int kMaxDescriptionLength = 127;

enum class PasswordChange { Changed, WrongOldPassword };

// What a save may do that it does not do unasked.
struct SaveOptions {
    // Write over the document's own file although it changed on disk since it was read, or although
    // it was read only in part.
    bool overwrite = false;
    // Write a file that has other names (hard links) in place, so that every name sees the change.
    bool inPlaceWhenHardLinked = false;
};

// How the document's file on disk compares with the version the document last read or wrote.
enum class DiskChange { Unchanged, Changed, Gone, NoFile };

// The open bookmark database: its tree, its header, its path and whether it has unsaved changes.
// Every change of the data goes through a command of the document: the windows see the tree only
// as const, and set its view state (marks, focus, expansion of single items) through viewState().
//
// Saving never loses somebody else's work: each save holds the database's lock (other processes
// of this program wait for it), writes over the document's own file only when it is still the
// version the document read or wrote last (ChangedOnDisk otherwise), never over a file that was
// read only in part (PartlyLoaded), and first keeps the file it replaces as a backup.
class BookmarkDocument : public QObject {
    Q_OBJECT
public:
    explicit BookmarkDocument(BrowserImages* images = nullptr);
    ~BookmarkDocument() override;

    const BookmarkTree& tree() const { return tree_; }
    TreeViewState viewState() { return TreeViewState(tree_); }
    const DatabaseHeader& header() const { return file_.header(); }
    // Empty for a database that has never been saved or failed to open.
    const QString& path() const { return path_; }
    bool isModified() const { return modified_; }
    void setModified(bool modified);
    // True after a successful open or save, false after a reset to an empty database.
    bool isBackedByFile() const { return backedByFile_; }
    // The file opened had records missing or a damaged member; no save goes over it unasked.
    bool isPartial() const { return partial_; }
    const QString& partialReason() const { return partialReason_; }

    // Applies a command; on success the document is modified and the command is announced, so
    // that an undo stack can keep it.
    bool perform(const std::shared_ptr<DocumentCommand>& command);
    // Takes an applied command back.
    void revert(DocumentCommand& command);
    // Applies a command that was taken back again (a redo): it is not announced as a new change.
    bool reapply(DocumentCommand& command);

    // The commands the windows and the command-line tool use.
    BookmarkItem* createItem(const NewItem& item, BookmarkItem* parent, int row = -1);
    // Runs `add` (an import) as one command; false, with nothing added, when it fails.
    bool addItems(const std::function<bool(BookmarkTree&)>& add, StepKind kind = StepKind::Import);
    bool renameItem(BookmarkItem* item, const QString& title);
    bool editRecord(BookmarkItem* item, const RecordEdit& edit);
    // Moves the items, in order, so that they stand together before `before` below `parent`
    // (`before` none: at the end). Nothing moves when any of them cannot.
    bool moveItems(const std::vector<BookmarkItem*>& items, BookmarkItem* parent, const BookmarkItem* before = nullptr);
    void deleteItems(const std::vector<BookmarkItem*>& items, StepKind kind = StepKind::Delete);
    void setAllExpanded(bool expanded);
    bool setHot(BookmarkItem* item, bool hot, int row = -1);
    // One more visit, now. Not a command (nobody takes a visit back) and not by itself a reason to
    // call the database modified; the count reaches the file with the next save, as every exit
    // saves.
    void visit(BookmarkItem* item);
    void setHeaderInfo(const QString& author, const QString& description);
    void replaceHeader(const DatabaseHeader& header);
    PasswordChange setPassword(const QString& oldPassword, const QString& newPassword);

    // The password rule, for dialogs that edit a copy of the header: the old password must match,
    // except that a database without protection takes an empty old password (a database that never
    // had a password has no verifier any password could match). An empty new password removes the
    // protection.
    static PasswordChange changePassword(DatabaseHeader& header, const QString& oldPassword,
                                         const QString& newPassword);

    // An empty, unnamed database.
    void startNew();
    // Empties the tree and the hot list of a new database; with `sampleLink` the sample link goes
    // at the top. Not a command: no undo reaches back across a new database.
    void resetTree(bool sampleLink);
    // An empty database that is to become the file `path`, which does not exist yet: a save finds it
    // changed when somebody else has made it meanwhile.
    void startNewAt(const QString& path);
    // Replaces the database with the file's. A failure before any record was attached (file missing,
    // unreadable or damaged, wrong or cancelled password) leaves the open database as it was; one
    // after leaves an empty unnamed document, so the file that failed is never written over by a
    // later save. A partial load succeeds with FileResult::partial set.
    FileResult open(const QString& path, const PasswordPrompt& askPassword);
    // Reads the document's own file again, keeping the focused item when it is still there. On
    // failure the document stays as it was.
    FileResult reload(const PasswordPrompt& askPassword);
    // Saves to the document's path; it must have one.
    FileResult save(const SaveOptions& options = {});
    // Saves to `path`, which becomes the document's path on success. A failed save keeps the
    // modified flag.
    FileResult saveAs(const QString& path, const SaveOptions& options = {});
    // Saves beside `path` as "NAME (conflict YYYY-MM-DD HHMMSS).mvd", which becomes the document's
    // path: where the silent saves put what they may not write over the file.
    FileResult saveConflictCopy(const QString& path);
    static QString conflictCopyPath(const QString& path, const QDateTime& when);
    // Looks at the document's file on disk now.
    DiskChange checkDisk();

    // Holds the lock of `path` from now until releaseLock() or the document's end, so that a
    // read-modify-write (a command-line change) is one step for every other writer.
    FileResult holdLock(const QString& path);
    void releaseLock() { heldLock_.release(); }
    void setBackupPolicy(BackupPolicy policy) { backups_ = std::move(policy); }
    const BackupPolicy& backupPolicy() const { return backups_; }
    // Where the per-user fallback lock files go, and how long a save waits for another writer.
    void setLocking(const QString& folder, std::chrono::milliseconds wait);
    // Adds the file's items after the existing ones, as one command; its header becomes the
    // document's header.
    FileResult importDatabase(const QString& path, const PasswordPrompt& askPassword);

    // For tests of failing storage.
    void setWriteFunction(platform::WriteFunction write) { file_.setWriteFunction(std::move(write)); }
    // A path the document writes to, as its file system sees it: the lock's and backups' key.
    static QString fileKey(const QString& path) { return platform::resolveSaveTarget(path); }

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);
    void headerChanged();
    void performed(const std::shared_ptr<mv::store::DocumentCommand>& command);
    // The whole tree was replaced (new, open, reload, reset): no earlier change applies to it.
    void replaced();
    // The database was written to its file.
    void saved();
    // Something outside the commands changed what is saved (a visit, the last-visited list), which
    // no undo takes back.
    void changedOutsideCommands();

private:
    friend class ReplaceHeaderCommand;
    // Commands are the only way to the mutable tree.
    friend class DocumentCommand;
    void setHeader(const DatabaseHeader& header);
    void setPath(const QString& path);
    void guardCoreDumps();
    void forgetDisk();
    FileResult lockFor(const QString& key, platform::WriteLock& lock);
    FileResult writeTree(const QString& key, const SaveOptions& options);

    // Marks the time a command runs: the changes then are the command's.
    struct CommandRunning {
        explicit CommandRunning(BookmarkDocument& document) : document_(document) { ++document_.commandsRunning_; }
        ~CommandRunning() { --document_.commandsRunning_; }
        CommandRunning(const CommandRunning&) = delete;
        CommandRunning& operator=(const CommandRunning&) = delete;
        BookmarkDocument& document_;
    };

    BrowserImages* images_;
    int commandsRunning_ = 0;
    BookmarkTree tree_;
    DatabaseFile file_;
    QString path_;
    bool modified_ = false;
    bool backedByFile_ = false;
    bool partial_ = false;
    QString partialReason_;
    // The file last read or written, by its key, as it was then.
    QString diskKey_;
    platform::FileFacts diskFacts_;
    // The password verifier of the file as last read or written; none while it had no password.
    std::optional<PasswordVerifier> diskProtection_;
    BackupPolicy backups_;
    QString lockFolder_;
    std::chrono::milliseconds lockWait_{std::chrono::seconds(10)};
    platform::WriteLock heldLock_;
    std::optional<platform::NoCoreDumps> noCoreDumps_;
};

} // namespace mv::store
