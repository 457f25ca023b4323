/*
 * Connects the open bookmark database to the user: file dialogs, password prompts, error messages,
 * disk-change reloads and conflict handling around the store's document. Commands such as open,
 * save, save as, import and properties call the document and then go through finishSave or
 * showFailure, which emit titleChanged and recentFilesChanged for the frame. The file watcher and
 * a single-shot timer share the work of noticing outside changes, and reloading only happens once
 * writes have settled and no modal dialog is open. Silent saves (saveModified, saveChangesNow,
 * saveBeforeAbruptEnd) never ask anything, while saveTo goes through saveAsking, which may ask
 * about conflicts and hard links. The dialog hooks are set in the constructor, and each caller
 * falls back to an empty or cancelling result when a hook is unset.
 */
#include "shell/CMarkvaultDoc.h"

#include "foundation/AppContext.h"
#include "options/SaveSettings.h"
#include "panel/CMarkvaultFormView.h"
#include "panel/CMultiTree.h"
#include "shell/DatabasePropertyDialog.h"
#include "shell/PasswordPromptDialog.h"
#include "store/BookmarkDocument.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace mv::shell {
namespace {

using foundation::DatabaseFileDialog;
using foundation::FileKind;

// silentSaveTarget appends this to a path that lacks it, so "list.html" becomes "list.html.mvd",
// while "A.MVD" is kept because the check ignores case.
const QString kDatabaseEnding = QStringLiteral(".mvd");
// Where a notice of a silent save waits for the next chance to be shown, even past an exit.
const QString kNoticeSection = QStringLiteral("Settings");
// leaveNotice writes and syncs the notice under this key; showPendingNotice removes and syncs it
// before showing it, so each notice appears once.
const QString kNoticeKey = QStringLiteral("pending_notice");
// A sync client writes a file in several steps; the reload waits until they have settled.
constexpr int kDiskSettleMs = 500;

// A silent save may not write over the file for these reasons; it writes a conflict copy instead.
bool needsConflictCopy(store::FileError error) {
    // Other failures, such as CannotWrite or Locked, are not copied; finishSave reports them as a
    // failed save.
    return error == store::FileError::ChangedOnDisk || error == store::FileError::PartlyLoaded ||
           error == store::FileError::HardLinked;
}

// Reload, Save as new and Overwrite map to their choices, and any other way of closing the box,
// Cancel or Escape included, gives Cancel. Save as new is the default, so Enter picks it.
ConflictChoice askAboutConflict(foundation::AppContext& context, QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Markvault Lite"),
                    context.text(foundation::Text::MessageConflictQuestion), QMessageBox::Cancel, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton* reload =
        box.addButton(context.text(foundation::Text::MessageConflictReload), QMessageBox::DestructiveRole);
    QPushButton* saveNew =
        box.addButton(context.text(foundation::Text::MessageConflictSaveAsNew), QMessageBox::AcceptRole);
    QPushButton* overwrite =
        box.addButton(context.text(foundation::Text::MessageConflictOverwrite), QMessageBox::DestructiveRole);
    box.setDefaultButton(saveNew);
    box.exec();
    if (box.clickedButton() == reload) {
        return ConflictChoice::Reload;
    }
    if (box.clickedButton() == saveNew) {
        return ConflictChoice::SaveAsNew;
    }
    return box.clickedButton() == overwrite ? ConflictChoice::Overwrite : ConflictChoice::Cancel;
}

// The reason of a failed open or save; an unreadable file covers everything else.
foundation::Text reasonOf(store::FileError error) {
    switch (error) {
    case store::FileError::NotFound:
        return foundation::Text::MessageFileNotFound;
    case store::FileError::NotDatabase:
        return foundation::Text::MessageNotDatabase;
    case store::FileError::Damaged:
        return foundation::Text::MessageDatabaseDamaged;
    case store::FileError::WrongPassword:
        return foundation::Text::MessageInvalidPassword;
    case store::FileError::Cancelled:
        return foundation::Text::MessageNoPassword;
    case store::FileError::CannotWrite:
        return foundation::Text::MessageCannotWrite;
    case store::FileError::Locked:
        return foundation::Text::MessageFileLocked;
    case store::FileError::ChangedOnDisk:
        return foundation::Text::MessageChangedOnDisk;
    case store::FileError::PartlyLoaded:
        return foundation::Text::MessagePartlyLoaded;
    case store::FileError::HardLinked:
        return foundation::Text::MessageHardLinked;
    // A result with no error that still reaches here also gets the unreadable-file text.
    case store::FileError::None:
    case store::FileError::CannotRead:
        break;
    }
    return foundation::Text::MessageFileUnreadable;
}

} // namespace

// The store's own detail goes below the localised reason in brackets. For example, WrongPassword
// with reason "x" gives the invalid-password text, a line break, then "(x)". An empty reason
// leaves the text alone.
QString fileResultText(const foundation::LocalisedTexts& texts, const store::FileResult& result) {
    const QString text = texts.text(reasonOf(result.error));
    return result.reason.isEmpty() ? text : QStringLiteral("%1\n(%2)").arg(text, result.reason);
}

CMarkvaultDoc::CMarkvaultDoc(store::BookmarkDocument& document, foundation::AppContext& context,
                             widgets::MessageBoxes& messages, panel::CMarkvaultFormView& view, QWidget* window)
    : document_(document), context_(context), messages_(messages), view_(view), window_(window),
      recent_(context.settings()), watcher_(new QFileSystemWatcher(this)), diskSettles_(new QTimer(this)) {
    // Save options from the settings are applied before anything can save the document.
    options::SaveSettings::load(context_.settings()).applyTo(document_);
    chooseOnConflict_ = [this](const QString&) { return askAboutConflict(context_, window_); };
    // The file is replaced by a rename on every save, so its folder is watched too: a watch on the
    // file alone ends with the first replacement.
    diskSettles_->setSingleShot(true);
    diskSettles_->setInterval(kDiskSettleMs);
    // Either signal restarts the single-shot timer. A burst of changes therefore ends in one
    // check, 500 ms after the last change.
    connect(watcher_, &QFileSystemWatcher::fileChanged, diskSettles_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, diskSettles_, qOverload<>(&QTimer::start));
    connect(diskSettles_, &QTimer::timeout, this, [this] {
        // A dialog may hold items of the tree that a reload would replace: the reload waits for it.
        if (QApplication::activeModalWidget() != nullptr) {
            // The wait is restarted rather than dropped, so the check runs within about 500 ms
            // after the dialog closes.
            diskSettles_->start();
            return;
        }
        reloadIfChangedOnDisk();
        // The watches are set again after every check, because a replaced file may have dropped
        // its file watch; the file is added back if it exists now.
        watchFile();
    });
    // Whenever the document's path changes, the watches move to the new file and its folder.
    connect(&document_, &store::BookmarkDocument::pathChanged, this, &CMarkvaultDoc::watchFile);
    // A notice left by the last run's exit is shown once the window runs.
    QTimer::singleShot(0, this, &CMarkvaultDoc::showPendingNotice);
    // An empty string means the dialog was cancelled. Otherwise, dialogs.accept receives the
    // chosen path and its result is returned. A save dialog starts at the planned folder with the
    // proposed name.
    chooseFile_ = [this](FileKind kind, DatabaseFileDialog::Mode mode) {
        DatabaseFileDialog dialogs(context_.paths());
        const foundation::FileDialogPlan plan = dialogs.plan(kind, mode);
        // QFileDialog expects its name filters separated by ";;".
        const QString filter = plan.nameFilters.join(QStringLiteral(";;"));
        const QString chosen =
            mode == DatabaseFileDialog::Mode::Open
                ? QFileDialog::getOpenFileName(window_, QString(), plan.startFolder, filter)
                : QFileDialog::getSaveFileName(window_, QString(), plan.startFolder + plan.proposedName, filter);
        return chosen.isEmpty() ? QString() : dialogs.accept(kind, chosen);
    };
    // The attempt number is passed through, so the prompt can tell a first request from a retry.
    promptFactory_ = [this](const QString& path, int attempt) {
        // The prompt names the file it asks for, not the database that is still open meanwhile.
        return PasswordPromptDialog::prompt(
            context_, window_, [path] { return path; }, attempt);
    };
    // Cancelling the dialog gives nullopt, and propertyCommand then leaves the header untouched.
    editProperties_ = [this](const store::DatabaseHeader& header, int itemCount,
                             const QString& path) -> std::optional<store::DatabaseHeader> {
        DatabasePropertyDialog dialog(context_, messages_, header, itemCount, path, window_);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.header();
    };
    connect(&document_, &store::BookmarkDocument::pathChanged, this, &CMarkvaultDoc::titleChanged);
}

// Without a factory, an empty prompt goes to the store.
store::PasswordPrompt CMarkvaultDoc::passwordPrompt(const QString& path, int attempt) const {
    return promptFactory_ ? promptFactory_(path, attempt) : store::PasswordPrompt();
}

// Each read gets a fresh prompt numbered from 1, for at most kTries attempts, and the loop stops
// at the first result that is not WrongPassword. For example, with 3 tries and three wrong
// passwords, the third WrongPassword result is returned.
store::FileResult
CMarkvaultDoc::withPasswordTries(const QString& path,
                                 const std::function<store::FileResult(const store::PasswordPrompt&)>& read) {
    store::FileResult result;
    for (int attempt = 1; attempt <= PasswordPromptDialog::kTries; ++attempt) {
        result = read(passwordPrompt(path, attempt));
        if (result.error != store::FileError::WrongPassword) {
            break;
        }
    }
    return result;
}

QString CMarkvaultDoc::chooseFile(DatabaseFileDialog::Mode mode) const {
    return chooseFile_ ? chooseFile_(FileKind::Database, mode) : QString();
}

// The message shows the heading, then the path in native separators, a blank line, and the reason
// from fileResultText.
void CMarkvaultDoc::showFailure(foundation::Text heading, const store::FileResult& result, const QString& path) {
    messages_.error(
        QStringLiteral("%1\n%2\n\n%3")
            .arg(context_.text(heading), QDir::toNativeSeparators(path), fileResultText(context_.texts(), result)),
        window_);
}

// New, open, reload -------------------------------------------------------------------------------

void CMarkvaultDoc::newDocument() {
    // The current database is saved silently first, and startNew then replaces it. The new one is
    // marked modified because it exists in no file yet.
    saveModified();
    document_.startNew();
    view_.resetPanel();
    document_.setModified(true);
    Q_EMIT titleChanged();
}

void CMarkvaultDoc::openCommand() {
    const QString chosen = chooseFile(DatabaseFileDialog::Mode::Open);
    if (!chosen.isEmpty()) {
        openDocument(chosen);
    }
}

// Returns whether the file opened. A cancelled password prompt shows nothing, other failures show
// a message, and the title is refreshed in every case.
bool CMarkvaultDoc::openDocument(const QString& path) {
    saveModified();
    const store::FileResult result =
        withPasswordTries(path, [&](const store::PasswordPrompt& prompt) { return document_.open(path, prompt); });
    // A file that failed to open before any of it was read leaves the open database as it was.
    view_.setReloadPossible(document_.isBackedByFile());
    if (result.ok()) {
        opened(path);
        warnIfPartial(result, path);
    } else if (result.error != store::FileError::Cancelled) {
        showFailure(foundation::Text::MessageOpenFailed, result, path);
    }
    Q_EMIT titleChanged();
    return result.ok();
}

// Puts the path into the recent-files list and tells the frame to rebuild that menu.
void CMarkvaultDoc::opened(const QString& path) {
    recent_.add(path);
    Q_EMIT recentFilesChanged();
}

// Reads the current file again with password retries, but does not save first. Without a path it
// does nothing. Afterwards the last-visited place is restored and the title is refreshed.
void CMarkvaultDoc::reload() {
    const QString path = document_.path();
    if (path.isEmpty()) {
        return;
    }
    const store::FileResult result =
        withPasswordTries(path, [&](const store::PasswordPrompt& prompt) { return document_.open(path, prompt); });
    view_.setReloadPossible(result.ok());
    if (!result.ok() && result.error != store::FileError::Cancelled) {
        showFailure(foundation::Text::MessageOpenFailed, result, path);
    }
    warnIfPartial(result, path);
    view_.loadLastVisited();
    Q_EMIT titleChanged();
}

void CMarkvaultDoc::openFromAnotherInstance(const QString& path) {
    if (openDocument(path)) {
        // Only a successful open records the path for the database file kind in the context's
        // paths.
        context_.paths().write(FileKind::Database, path);
    }
}

// Save ---------------------------------------------------------------------------------------------

bool CMarkvaultDoc::reloadIfChangedOnDisk() {
    // Unsaved local changes are never replaced by the disk copy, and a reload happens only when
    // checkDisk reports Changed.
    if (document_.isModified() || document_.checkDisk() != store::DiskChange::Changed) {
        return false;
    }
    // This reload gets a single password prompt, with no retries.
    const store::FileResult result = document_.reload(passwordPrompt(document_.path()));
    if (!result.ok()) {
        return false; // a file caught half written is read again at its next change
    }
    view_.loadLastVisited();
    view_.updateStatusText();
    warnIfPartial(result, document_.path());
    return true;
}

void CMarkvaultDoc::warnIfPartial(const store::FileResult& result, const QString& path) {
    if (result.partial) {
        messages_.warning(QStringLiteral("%1\n%2\n\n(%3)")
                              .arg(context_.text(foundation::Text::MessagePartlyLoadedOpened),
                                   QDir::toNativeSeparators(path), result.reason),
                          window_);
    }
}

// Clears every watch first, so only the current document is followed. Its folder is always
// watched, and the file itself only when it exists, since a missing file cannot be added.
void CMarkvaultDoc::watchFile() {
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
    if (document_.path().isEmpty()) {
        return;
    }
    const QString file = store::BookmarkDocument::fileKey(document_.path());
    QStringList paths{QFileInfo(file).absolutePath()};
    if (QFileInfo::exists(file)) {
        paths << file;
    }
    watcher_->addPaths(paths);
}

// Syncing at once keeps the notice if the program ends before the queued call runs; the
// constructor's queued call then shows it at the next start.
void CMarkvaultDoc::leaveNotice(const QString& text) {
    context_.settings().writeString(kNoticeSection, kNoticeKey, text);
    context_.settings().sync();
    QTimer::singleShot(0, this, &CMarkvaultDoc::showPendingNotice);
}

// The notice is removed and synced before the box opens, so a second call while the box is open
// finds nothing.
void CMarkvaultDoc::showPendingNotice() {
    const QString notice = context_.settings().readString(kNoticeSection, kNoticeKey);
    if (notice.isEmpty()) {
        return;
    }
    context_.settings().remove(kNoticeSection, kNoticeKey);
    context_.settings().sync();
    messages_.warning(notice, window_);
}

// The copy's notice names the document's path and the refused target, with the reason the plain
// save was refused. If the copy fails too, finishSave reports that failure.
bool CMarkvaultDoc::saveConflictCopy(const store::FileResult& refused, const QString& path) {
    const store::FileResult copied = document_.saveConflictCopy(path);
    if (copied.ok()) {
        leaveNotice(QStringLiteral("%1\n%2\n\n%3\n%4")
                        .arg(context_.text(foundation::Text::MessageConflictCopySaved),
                             QDir::toNativeSeparators(document_.path()), QDir::toNativeSeparators(path),
                             fileResultText(context_.texts(), refused)));
    }
    return finishSave(copied, path);
}

// On success, reload becomes possible, the document's path goes into the recent files, and the
// title is refreshed. On failure, the save-failed message is shown.
bool CMarkvaultDoc::finishSave(const store::FileResult& result, const QString& path) {
    if (!result.ok()) {
        showFailure(foundation::Text::MessageSaveFailed, result, path);
        return false;
    }
    view_.setReloadPossible(true);
    opened(document_.path());
    Q_EMIT titleChanged();
    return true;
}

// Decides where a silent save writes. With no path and an empty view, nothing is written. With no
// path and items, it writes the next default name in the unnamed-database folder plus ".mvd". A
// path without ".mvd" gets the ending and is written even if unmodified. An unmodified,
// file-backed document writes nothing; anything else writes to its own path.
QString CMarkvaultDoc::silentSaveTarget() const {
    const QString path = document_.path();
    if (path.isEmpty()) {
        if (view_.isEmpty()) {
            return {};
        }
        const QString folder = foundation::unnamedDatabaseFolder();
        return folder + foundation::nextDefaultDatabaseName(folder) + kDatabaseEnding;
    }
    if (!path.endsWith(kDatabaseEnding, Qt::CaseInsensitive)) {
        return path + kDatabaseEnding;
    }
    if (!document_.isModified() && document_.isBackedByFile()) {
        // Nothing to write: rewriting the file would only risk changes another program made to it.
        return {};
    }
    return path;
}

// Returns true when there is nothing to write. The last-visited place is saved whatever the
// result, and a refused write falls back to a conflict copy with a notice.
bool CMarkvaultDoc::saveModified() {
    const QString path = silentSaveTarget();
    if (path.isEmpty()) {
        return true;
    }
    // A rename still open in the tree ends before the tree is written.
    view_.tree().setFocus();
    const store::FileResult result = document_.saveAs(path);
    view_.saveLastVisited();
    return needsConflictCopy(result.error) ? saveConflictCopy(result, path) : finishSave(result, path);
}

// A quiet save for a modified document: it shows no message, makes no conflict copy and does not
// save the last-visited place. A failure is only reported through the return value.
bool CMarkvaultDoc::saveChangesNow() {
    if (!document_.isModified()) {
        return true;
    }
    const QString path = silentSaveTarget();
    if (path.isEmpty()) {
        return true;
    }
    const store::FileResult result = document_.saveAs(path);
    if (result.ok()) {
        view_.setReloadPossible(true);
        opened(document_.path());
        Q_EMIT titleChanged();
    }
    return result.ok();
}

// No dialog or notice is shown here; a refused write is simply replaced by a conflict copy, and
// the result tells only whether something was written.
bool CMarkvaultDoc::saveBeforeAbruptEnd() {
    const QString path = silentSaveTarget();
    if (path.isEmpty()) {
        return true;
    }
    store::FileResult result = document_.saveAs(path);
    if (needsConflictCopy(result.error)) {
        result = document_.saveConflictCopy(path);
    }
    return result.ok();
}

// A ChangedOnDisk result asks the user what to do. Reload replaces the tree and returns a default
// result. Save as new asks for a file and recurses, so a conflict there is asked about again,
// while an empty choice counts as cancelled.
store::FileResult CMarkvaultDoc::saveAsking(const QString& path) {
    store::FileResult result = document_.saveAs(path);
    if (result.error == store::FileError::ChangedOnDisk) {
        switch (chooseOnConflict_ ? chooseOnConflict_(path) : ConflictChoice::Cancel) {
        case ConflictChoice::Reload:
            reload();
            return {};
        case ConflictChoice::SaveAsNew: {
            const QString chosen = chooseFile(DatabaseFileDialog::Mode::Save);
            return chosen.isEmpty() ? store::FileResult{store::FileError::Cancelled} : saveAsking(chosen);
        }
        case ConflictChoice::Overwrite:
            result = document_.saveAs(path, {.overwrite = true});
            break;
        case ConflictChoice::Cancel:
            return {store::FileError::Cancelled};
        }
    }
    // This check comes after the conflict handling, so an overwrite that meets a hard link still
    // asks before writing in place.
    if (result.error == store::FileError::HardLinked &&
        messages_.ask(QStringLiteral("%1\n%2\n\n%3")
                          .arg(context_.text(foundation::Text::MessageHardLinked), QDir::toNativeSeparators(path),
                               context_.text(foundation::Text::MessageWriteInPlace)),
                      window_)) {
        result = document_.saveAs(path, {.overwrite = false, .inPlaceWhenHardLinked = true});
    }
    return result;
}

bool CMarkvaultDoc::saveTo(const QString& path) {
    // A rename still open in the tree ends before the tree is written.
    view_.tree().setFocus();
    const store::FileResult result = saveAsking(path);
    view_.saveLastVisited();
    // A cancel ends without any message, and any other result goes to finishSave, which reports
    // failures.
    return result.error != store::FileError::Cancelled && finishSave(result, path);
}

void CMarkvaultDoc::saveCommand() {
    // An unnamed database goes through Save As instead.
    if (!document_.path().isEmpty()) {
        saveTo(document_.path());
        return;
    }
    saveAsCommand();
}

void CMarkvaultDoc::saveAsCommand() {
    const QString chosen = chooseFile(DatabaseFileDialog::Mode::Save);
    if (!chosen.isEmpty()) {
        saveTo(chosen);
    }
}

// Import and properties ------------------------------------------------------------------------------

void CMarkvaultDoc::importDatabaseCommand() {
    const QString chosen = chooseFile(DatabaseFileDialog::Mode::Open);
    if (chosen.isEmpty()) {
        return;
    }
    // The chosen file is read with password retries into the open document. The status text is
    // updated whatever the result, and a cancel stays silent.
    const store::FileResult result = withPasswordTries(
        chosen, [&](const store::PasswordPrompt& prompt) { return document_.importDatabase(chosen, prompt); });
    view_.setReloadPossible(result.ok());
    if (!result.ok() && result.error != store::FileError::Cancelled) {
        showFailure(foundation::Text::MessageOpenFailed, result, chosen);
    }
    view_.updateStatusText();
}

void CMarkvaultDoc::propertyCommand() {
    if (!editProperties_) {
        return;
    }
    // The dialog is shown the header, the tree's item count and the path. An accepted header
    // replaces the old one and marks the document modified, so the next save writes it.
    const std::optional<store::DatabaseHeader> edited =
        editProperties_(document_.header(), document_.tree().itemCount(), document_.path());
    if (edited) {
        document_.replaceHeader(*edited);
        document_.setModified(true);
    }
}

} // namespace mv::shell
