/*
 * Runs the Tools menu's import and export commands and the Favorites import of the first start.
 * ExchangeCommands asks for a file through a replaceable chooser that opens in the remembered
 * folder, hands the path to the import or export engine, and shows the engine's summary in an
 * information box; the imports then refresh the panel's status text. FirstStartImport splits its
 * work between a worker thread and the user-interface thread. The worker posts an insert message,
 * blocks on a semaphore until release(), then posts a summary message, and event() runs the insert
 * and show hooks as those messages arrive.
 */
#include "shell/ExchangeCommands.h"

#include "exchange/BookmarkHtml.h"
#include "exchange/ImportCommands.h"
#include "foundation/AppContext.h"
#include "foundation/AppMessage.h"
#include "foundation/AppSettings.h"
#include "foundation/SettingsBlocks.h"
#include "panel/CMarkvaultFormView.h"
#include "platform/SpecialFolders.h"
#include "store/BookmarkDocument.h"
#include "widgets/MessageBoxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace mv::shell {
namespace {

// Browsers export ".html" and ".htm" alike, so the first choice (the default, and what older profiles
// stored as "Htm Files") shows both.
const QStringList kImportFilters{QStringLiteral("Bookmark Files (*.html *.htm)"), QStringLiteral("Html Files (*.html)"),
                                 QStringLiteral("All Files (*)")};
const QStringList kExportFilters{QStringLiteral("HTML Files (*.html)"), QStringLiteral("All Files (*)")};

// Two message numbers that event() below tells apart; the worker posts them to this object in this
// order.
constexpr int WM_FIRST_IMPORT_INSERT = 0x473;
constexpr int WM_FIRST_IMPORT_SUMMARY = 0x474;

// Where the last HTML file chosen lay, for the next dialog.
const QString kHtmlSection = QStringLiteral("Settings");
const QString kHtmlFolderKey = QStringLiteral("html_folder");

// Runs a modal file dialog: import opens an existing file, and export saves to any name, with
// .html added when no suffix is typed. An empty string means the dialog was cancelled or nothing
// was chosen.
QString askHtmlFile(QWidget* window, bool forExport, int& filterIndex, const QString& folder) {
    QFileDialog dialog(window);
    dialog.setNameFilters(forExport ? kExportFilters : kImportFilters);
    dialog.setDefaultSuffix(QStringLiteral("html"));
    dialog.setDirectory(folder);
    if (forExport) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The stored index counts from 1, as the filter list of the settings does.
        dialog.selectNameFilter(kImportFilters.value(std::clamp(filterIndex, 1, 3) - 1));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    if (!forExport) {
        // Back to counting from 1: choosing "Html Files (*.html)" at index 1 stores 2, and a
        // filter not in the list gives -1 + 1 = 0.
        filterIndex = static_cast<int>(kImportFilters.indexOf(dialog.selectedNameFilter())) + 1;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

ExchangeCommands::ExchangeCommands(store::BookmarkDocument& document, foundation::AppContext& context,
                                   widgets::MessageBoxes& messages, panel::CMarkvaultFormView& view, QWidget* window)
    : document_(document), context_(context), messages_(messages), view_(view), window_(window),
      chooseHtml_([window](bool forExport, int& filterIndex, const QString& folder) {
          return askHtmlFile(window, forExport, filterIndex, folder);
      }) {}

QString ExchangeCommands::chooseHtml(bool forExport, int& filterIndex) {
    QString folder = context_.settings().readString(kHtmlSection, kHtmlFolderKey);
    // A remembered folder that is empty or no longer a directory falls back to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    const QString path = chooseHtml_(forExport, filterIndex, folder);
    if (!path.isEmpty()) {
        // Import and export share one remembered folder, and only a chosen file updates it.
        context_.settings().writeString(kHtmlSection, kHtmlFolderKey, QFileInfo(path).absolutePath());
    }
    return path;
}

void ExchangeCommands::showSummary(const QString& text) {
    messages_.information(text, window_);
}

void ExchangeCommands::importHtml() {
    foundation::GeneralSettings general = foundation::GeneralSettings::load(context_.settings());
    int filter = general.filter;
    const QString path = chooseHtml(false, filter);
    if (path.isEmpty()) {
        return;
    }
    // An index of 0, which comes from a filter missing from the list, is not stored; the default
    // takes its place.
    general.filter = filter > 0 ? filter : foundation::GeneralSettings::kDefaultFilter;
    general.save(context_.settings());
    exchange::runHtmlImport(document_, path, context_.texts(), [this](const QString& text) { showSummary(text); });
    view_.updateStatusText();
}

void ExchangeCommands::importFavorites() {
    exchange::runFavoritesImport(document_, context_.set().insertPosition == 1, platform::favoritesFolder(),
                                 context_.texts(), [this](const QString& text) { showSummary(text); });
    view_.updateStatusText();
}

QString ExchangeCommands::importFavoritesSilently() {
    QString summary;
    const store::BookmarkItem* folder =
        exchange::runFavoritesImport(document_, false, platform::favoritesFolder(), context_.texts(),
                                     [&summary](const QString& text) { summary = text; });
    if (folder == nullptr) {
        // Most desktops have no Favorites folder; a first start does not greet with "0 imported".
        return {};
    }
    // The inserted links are a change to the document, so it is marked to be saved. The summary is
    // returned rather than shown, so the caller decides when it appears.
    document_.setModified(true);
    view_.updateStatusText();
    return summary;
}

void ExchangeCommands::importLastList() {
    exchange::runLastListImport(document_, view_.lastVisited(), context_.browsers(),
                                context_.text(foundation::Text::MenuImportLastListButton), context_.texts(),
                                [this](const QString& text) { showSummary(text); });
    view_.updateStatusText();
}

void ExchangeCommands::exportHtml() {
    // Export neither reads nor updates the filter index; the local exists only because chooseHtml
    // takes the index by reference.
    int unused = 0;
    const QString path = chooseHtml(true, unused);
    if (path.isEmpty()) {
        return;
    }
    // The file is the user's copy of the bookmarks: when it could not be written, say so.
    if (!exchange::exportBookmarkHtml(path, document_.tree())) {
        messages_.error(QStringLiteral("%1\n%2").arg(context_.text(foundation::Text::MessageCannotWrite),
                                                     QDir::toNativeSeparators(path)),
                        window_);
    }
}

// First start ----------------------------------------------------------------------------------------

FirstStartImport::FirstStartImport(Insert insert, Show show, QObject* parent)
    : QObject(parent), insert_(std::move(insert)), show_(std::move(show)) {}

// The worker may be blocked on the semaphore, so it is released first. The thread can then post
// its last message and end, and wait() returns.
FirstStartImport::~FirstStartImport() {
    if (thread_) {
        release();
        thread_->wait();
    }
}

void FirstStartImport::start() {
    // The lambda captures this, so the object must outlive the thread; the destructor ensures that
    // by waiting for it.
    thread_.reset(QThread::create([this] {
        foundation::postAppMessage(this, WM_FIRST_IMPORT_INSERT);
        // This blocks the worker, not the user-interface thread, until release(). The summary
        // message is posted only after the insert message, so insert_ has already set summary_
        // when show_ runs.
        slidIn_.acquire();
        foundation::postAppMessage(this, WM_FIRST_IMPORT_SUMMARY);
    }));
    thread_->start();
}

// released_ keeps the semaphore at one permit at most, so a second call, or the destructor's call,
// adds no further permit.
void FirstStartImport::release() {
    if (!released_) {
        released_ = true;
        slidIn_.release();
    }
}

bool FirstStartImport::event(QEvent* event) {
    if (event->type() != foundation::AppMessageEvent::eventType()) {
        return QObject::event(event);
    }
    switch (static_cast<foundation::AppMessageEvent*>(event)->message()) {
    case WM_FIRST_IMPORT_INSERT:
        summary_ = insert_();
        return true;
    case WM_FIRST_IMPORT_SUMMARY:
        // An empty summary, as when there is no Favorites folder, shows nothing.
        if (!summary_.isEmpty()) {
            show_(summary_);
        }
        return true;
    default:
        return false;
    }
}

} // namespace mv::shell
