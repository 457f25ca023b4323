#include "shell/CMarkvaultDoc.h"

#include "panel/CMarkvaultFormView.h"
#include "panel/CMultiTree.h"
#include "shell/AppContext.h"
#include "shell/DatabasePropertyDialog.h"
#include "shell/MessageBoxes.h"
#include "shell/PasswordPromptDialog.h"
#include "store/BookmarkDocument.h"

#include <QFileDialog>
#include <QFileInfo>

namespace mv::shell {
namespace {

using options::DatabaseFileDialog;
using options::FileKind;

const QString kDatabaseEnding = QStringLiteral(".mvd");

} // namespace

QString fileResultText(const LocalisedTexts& texts, const store::FileResult& result) {
    Text reason = Text::MessageFileUnreadable;
    switch (result.error) {
    case store::FileError::NotFound:
        reason = Text::MessageFileNotFound;
        break;
    case store::FileError::NotDatabase:
        reason = Text::MessageNotDatabase;
        break;
    case store::FileError::Damaged:
        reason = Text::MessageDatabaseDamaged;
        break;
    case store::FileError::WrongPassword:
        reason = Text::MessageInvalidPassword;
        break;
    case store::FileError::Cancelled:
        reason = Text::MessageNoPassword;
        break;
    case store::FileError::CannotWrite:
    case store::FileError::Locked:
    case store::FileError::ChangedOnDisk:
    case store::FileError::PartlyLoaded:
    case store::FileError::HardLinked:
        reason = Text::MessageCannotWrite;
        break;
    case store::FileError::None:
    case store::FileError::CannotRead:
        break;
    }
    const QString text = texts.text(reason);
    return result.reason.isEmpty() ? text : QStringLiteral("%1\n(%2)").arg(text, result.reason);
}

CMarkvaultDoc::CMarkvaultDoc(store::BookmarkDocument& document, AppContext& context, MessageBoxes& messages,
                             panel::CMarkvaultFormView& view, QWidget* window)
    : QObject(window), document_(document), context_(context), messages_(messages), view_(view), window_(window),
      recent_(context.settings()) {
    chooseFile_ = [this](FileKind kind, DatabaseFileDialog::Mode mode) {
        DatabaseFileDialog dialogs(context_.paths());
        const options::FileDialogPlan plan = dialogs.plan(kind, mode);
        const QString filter = plan.nameFilters.join(QStringLiteral(";;"));
        const QString chosen =
            mode == DatabaseFileDialog::Mode::Open
                ? QFileDialog::getOpenFileName(window_, QString(), plan.startFolder, filter)
                : QFileDialog::getSaveFileName(window_, QString(), plan.startFolder + plan.proposedName, filter);
        return chosen.isEmpty() ? QString() : dialogs.accept(kind, chosen);
    };
    promptFactory_ = [this](const std::function<QString()>& heading) {
        return PasswordPromptDialog::prompt(context_, window_, heading);
    };
    editProperties_ = [this](const store::DatabaseHeader& header, int itemCount,
                             const QString& path) -> std::optional<store::DatabaseHeader> {
        DatabasePropertyDialog dialog(context_, messages_, header, itemCount, path, window_);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.header();
    };
    connect(&document_, &store::BookmarkDocument::pathChanged, this, [this] { Q_EMIT titleChanged(title()); });
}

QString CMarkvaultDoc::title() const {
    return document_.path().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(document_.path()).fileName();
}

store::PasswordPrompt CMarkvaultDoc::passwordPrompt(const QString& path) const {
    // The prompt names the file it asks for, not the database that is still open meanwhile.
    return promptFactory_([path] { return path; });
}

QString CMarkvaultDoc::chooseFile(DatabaseFileDialog::Mode mode) const {
    return chooseFile_ ? chooseFile_(FileKind::Database, mode) : QString();
}

void CMarkvaultDoc::showFailure(Text heading, const store::FileResult& result, const QString& path) {
    messages_.error(
        QStringLiteral("%1\n%2\n\n%3")
            .arg(context_.text(heading), QDir::toNativeSeparators(path), fileResultText(context_.texts(), result)),
        window_);
}

// New, open, reload -------------------------------------------------------------------------------

void CMarkvaultDoc::newDocument() {
    saveModified();
    document_.startNew();
    view_.resetPanel();
    document_.setModified(true);
    Q_EMIT titleChanged(title());
}

void CMarkvaultDoc::openCommand() {
    const QString chosen = chooseFile(DatabaseFileDialog::Mode::Open);
    if (!chosen.isEmpty()) {
        openDocument(chosen);
    }
}

bool CMarkvaultDoc::openDocument(const QString& path) {
    saveModified();
    const store::FileResult result = document_.open(path, passwordPrompt(path));
    view_.setReloadPossible(result.ok());
    if (result.ok()) {
        opened(path);
    } else if (result.error != store::FileError::Cancelled) {
        showFailure(Text::MessageOpenFailed, result, path);
    }
    Q_EMIT titleChanged(title());
    return result.ok();
}

void CMarkvaultDoc::opened(const QString& path) {
    recent_.add(path);
    Q_EMIT recentFilesChanged();
}

void CMarkvaultDoc::reload() {
    const QString path = document_.path();
    if (path.isEmpty()) {
        return;
    }
    const store::FileResult result = document_.open(path, passwordPrompt(path));
    view_.setReloadPossible(result.ok());
    if (!result.ok() && result.error != store::FileError::Cancelled) {
        showFailure(Text::MessageOpenFailed, result, path);
    }
    view_.loadLastVisited();
    Q_EMIT titleChanged(title());
}

void CMarkvaultDoc::openFromAnotherInstance(const QString& path) {
    if (openDocument(path)) {
        context_.paths().write(FileKind::Database, path);
        return;
    }
    document_.startNew();
    document_.setModified(true);
    Q_EMIT titleChanged(title());
}

// Save ---------------------------------------------------------------------------------------------

bool CMarkvaultDoc::saveModified() {
    QString path = document_.path();
    if (path.isEmpty()) {
        if (view_.isEmpty()) {
            return true;
        }
        const QString folder = context_.programFolder();
        path = folder + options::nextDefaultDatabaseName(folder) + kDatabaseEnding;
    } else if (!path.endsWith(kDatabaseEnding, Qt::CaseInsensitive)) {
        path += kDatabaseEnding;
    } else if (!document_.isModified() && document_.isBackedByFile()) {
        // Nothing to write: rewriting the file would only risk changes another program made to it.
        return true;
    }
    return saveTo(path);
}

bool CMarkvaultDoc::saveTo(const QString& path) {
    // A rename still open in the tree ends before the tree is written.
    view_.tree().setFocus();
    const store::FileResult result = document_.saveAs(path);
    view_.saveLastVisited();
    if (!result.ok()) {
        showFailure(Text::MessageSaveFailed, result, path);
        return false;
    }
    view_.setReloadPossible(true);
    opened(path);
    Q_EMIT titleChanged(title());
    return true;
}

void CMarkvaultDoc::saveCommand() {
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
    const store::FileResult result = document_.importDatabase(chosen, passwordPrompt(chosen));
    view_.setReloadPossible(result.ok());
    if (!result.ok() && result.error != store::FileError::Cancelled) {
        showFailure(Text::MessageOpenFailed, result, chosen);
    }
    view_.updateStatusText();
}

void CMarkvaultDoc::propertyCommand() {
    if (!editProperties_) {
        return;
    }
    const std::optional<store::DatabaseHeader> edited =
        editProperties_(document_.header(), document_.tree().itemCount(), document_.path());
    if (edited) {
        document_.replaceHeader(*edited);
        document_.setModified(true);
    }
}

} // namespace mv::shell
