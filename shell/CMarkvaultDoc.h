#pragma once

#include "foundation/LocalisedText.h"
#include "foundation/RememberedPaths.h"
#include "options/RecentFiles.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseHeader.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QFileSystemWatcher;
class QTimer;
class QWidget;

namespace mv::panel {
class CMarkvaultFormView;
}
namespace mv::store {
class BookmarkDocument;
}

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// What the user wants done when the file changed on disk since it was opened.
enum class ConflictChoice { Reload, SaveAsNew, Overwrite, Cancel };

// The open database as the window program handles it: new, open, save, save as, the silent save
// before the database is replaced or the program ends, import of another database, reload, and the
// database property dialog. Failures are told to the user; the data itself is the document's.
//
// Another program (a sync client, the command-line tool) may change the file meanwhile. While
// nothing is unsaved here, the database is reloaded when that happens. Otherwise a save asks
// (reload / save mine as a new file / overwrite), and a silent save, which may not ask, writes a
// conflict copy beside the file and tells the user at the next chance.
class CMarkvaultDoc : public QObject {
    Q_OBJECT
public:
    // Asks what to do about a file changed on disk; `path` is the file.
    using ConflictChooser = std::function<ConflictChoice(const QString& path)>;
    // A file the user chose in a dialog of that kind; empty when cancelled.
    using FileChooser = std::function<QString(foundation::FileKind kind, foundation::DatabaseFileDialog::Mode mode)>;
    // The password prompt shown while the protected database at `path` loads; `attempt` counts
    // the tries from 1.
    using PromptFactory = std::function<store::PasswordPrompt(const QString& path, int attempt)>;
    // The property dialog on a copy of the header; the edited copy when it closed with OK.
    using PropertyEditor = std::function<std::optional<store::DatabaseHeader>(const store::DatabaseHeader&,
                                                                              int itemCount, const QString& path)>;

    CMarkvaultDoc(store::BookmarkDocument& document, foundation::AppContext& context, widgets::MessageBoxes& messages,
                  panel::CMarkvaultFormView& view, QWidget* window);

    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setPromptFactory(PromptFactory factory) { promptFactory_ = std::move(factory); }
    void setPropertyEditor(PropertyEditor editor) { editProperties_ = std::move(editor); }
    void setConflictChooser(ConflictChooser chooser) { chooseOnConflict_ = std::move(chooser); }

    // Looks at the file on disk now (the watcher calls this shortly after a change): reloads it
    // when it changed and nothing here is unsaved. True when it reloaded.
    bool reloadIfChangedOnDisk();
    // Shows the notice a silent save left (a conflict copy written), if one is waiting, and forgets it.
    void showPendingNotice();
    // The commands of the File menu.
    void newDocument();
    void openCommand();
    void saveCommand();
    void saveAsCommand();
    void importDatabaseCommand();
    void propertyCommand();
    // Reads the document's own file again.
    void reload();

    // Saves what is unsaved, then opens the file, asking up to three times for a password; false
    // (and a message, unless the user cancelled) when it cannot be opened.
    bool openDocument(const QString& path);
    // A path handed over by a second start: open it and remember its folder; when it cannot be
    // opened, the open database stays.
    void openFromAnotherInstance(const QString& path);
    // Writes the database without asking, before it is replaced or the program ends: to its own path
    // (with ".mvd" added when it lacks the ending), or, for an unnamed database that holds
    // something, to the next free "Default" name in the user's data folder. False when that failed.
    bool saveModified();
    // The save shortly after a change: like saveModified(), but it never asks, tells, moves the focus
    // or writes a conflict copy. Where the file needs the user (changed on disk, other names, read
    // in part) or the save fails, the changes wait for the next try or for the save at exit, which
    // tell. False when nothing was written although something is unsaved.
    bool saveChangesNow();
    // The save when the program is ending without its windows (the display went away): no window is
    // touched, and what may not go over the file goes into a conflict copy.
    bool saveBeforeAbruptEnd();
    // Saves to the path, which becomes the document's; failures are told and keep the changes.
    bool saveTo(const QString& path);

    const QStringList& recentFiles() const { return recent_.files(); }

Q_SIGNALS:
    // The path or the open database changed: the window title follows.
    void titleChanged();
    void recentFilesChanged();

private:
    // Where a silent save writes: the document's path, with ".mvd" added when it lacks the ending,
    // or, for an unnamed database that holds something, the next free "Default" name in the user's
    // data folder. Empty when there is nothing to write.
    QString silentSaveTarget() const;
    store::PasswordPrompt passwordPrompt(const QString& path, int attempt = 1) const;
    // Runs `read` with the prompt for `path` until the password is right, or the tries are used up,
    // or the user cancels.
    store::FileResult withPasswordTries(const QString& path,
                                        const std::function<store::FileResult(const store::PasswordPrompt&)>& read);
    void showFailure(foundation::Text heading, const store::FileResult& result, const QString& path);
    QString chooseFile(foundation::DatabaseFileDialog::Mode mode) const;
    void opened(const QString& path);
    // Saves over the document's own file or to a new one, asking what the user wants where a save
    // may not go ahead unasked.
    store::FileResult saveAsking(const QString& path);
    // Puts what a silent save could not write over the file into a conflict copy, and leaves a
    // notice for the user.
    bool saveConflictCopy(const store::FileResult& refused, const QString& path);
    // After a save: tells a failure, or takes the saved file as the document's.
    bool finishSave(const store::FileResult& result, const QString& path);
    void leaveNotice(const QString& text);
    // Tells the user that the file just read could be read only in part.
    void warnIfPartial(const store::FileResult& result, const QString& path);
    void watchFile();

    store::BookmarkDocument& document_;
    foundation::AppContext& context_;
    widgets::MessageBoxes& messages_;
    panel::CMarkvaultFormView& view_;
    QWidget* window_;
    options::RecentFiles recent_;
    FileChooser chooseFile_;
    PromptFactory promptFactory_;
    PropertyEditor editProperties_;
    ConflictChooser chooseOnConflict_;
    QFileSystemWatcher* watcher_;
    QTimer* diskSettles_;
};

// The reason of a failed open or save in the user's language.
QString fileResultText(const foundation::LocalisedTexts& texts, const store::FileResult& result);

} // namespace mv::shell
