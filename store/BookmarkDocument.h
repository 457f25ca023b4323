#pragma once

#include "store/BookmarkTree.h"
#include "store/DatabaseFile.h"
#include "store/DocumentCommands.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace mv::store {

inline constexpr int kMaxAuthorLength = 47;
inline constexpr int kMaxDescriptionLength = 127;

enum class PasswordChange { Changed, WrongOldPassword };

// The open bookmark database: its tree, its header, its path and whether it has unsaved changes.
// Every change of the data goes through a command of the document (the tree's own view state —
// marks, focus, expansion of single items — is set on the tree directly).
class BookmarkDocument : public QObject {
    Q_OBJECT
public:
    explicit BookmarkDocument(BrowserImages* images = nullptr);
    ~BookmarkDocument() override;

    BookmarkTree& tree() { return tree_; }
    const BookmarkTree& tree() const { return tree_; }
    const DatabaseHeader& header() const { return file_.header(); }
    // Empty for a database that has never been saved or failed to open.
    const QString& path() const { return path_; }
    bool isModified() const { return modified_; }
    void setModified(bool modified);
    // True after a successful open or save, false after a reset to an empty database.
    bool isBackedByFile() const { return backedByFile_; }

    // Applies a command; on success the document is modified and the command is announced, so
    // that an undo stack can keep it.
    bool perform(const std::shared_ptr<DocumentCommand>& command);
    // Takes an applied command back.
    void revert(DocumentCommand& command);

    // The commands the windows and the command-line tool use.
    BookmarkItem* createItem(const NewItem& item, BookmarkItem* parent, int row = -1);
    // Runs `add` (an import) as one command; false, with nothing added, when it fails.
    bool addItems(const std::function<bool(BookmarkTree&)>& add);
    bool renameItem(BookmarkItem* item, const QString& title);
    bool editRecord(BookmarkItem* item, const RecordEdit& edit);
    // Moves the items, in order, so that they stand together before `before` below `parent`
    // (`before` none: at the end). Nothing moves when any of them cannot.
    bool moveItems(const std::vector<BookmarkItem*>& items, BookmarkItem* parent, const BookmarkItem* before = nullptr);
    void deleteItems(const std::vector<BookmarkItem*>& items);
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
    // Replaces the database with the file's. On failure the tree is empty and the document unnamed,
    // so the file that failed is never written over by a later save.
    FileResult open(const QString& path, const PasswordPrompt& askPassword);
    // Saves to the document's path; it must have one.
    FileResult save();
    // Saves to `path`, which becomes the document's path on success. A failed save keeps the
    // modified flag.
    FileResult saveAs(const QString& path);
    // Adds the file's items after the existing ones, as one command; its header becomes the
    // document's header.
    FileResult importDatabase(const QString& path, const PasswordPrompt& askPassword);

    // For tests of failing storage.
    void setWriteFunction(platform::WriteFunction write) { file_.setWriteFunction(std::move(write)); }

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);
    void headerChanged();
    void performed(const std::shared_ptr<mv::store::DocumentCommand>& command);

private:
    friend class ReplaceHeaderCommand;
    void setHeader(const DatabaseHeader& header);
    void setPath(const QString& path);

    BookmarkTree tree_;
    DatabaseFile file_;
    QString path_;
    bool modified_ = false;
    bool backedByFile_ = false;
};

} // namespace mv::store
