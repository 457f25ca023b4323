#include "capture/GrabController.h"

#include "exchange/GrabBrowser.h"
#include "foundation/AppContext.h"
#include "foundation/AppSettings.h"
#include "panel/CMarkvaultFormView.h"
#include "platform/PageReader.h"
#include "shell/CMarkvaultDoc.h"
#include "store/BookmarkRecord.h"
#include "widgets/MessageBoxes.h"

#include <QDir>

#include <thread>

namespace mv::capture {
namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kChromiumHintKey = QStringLiteral("chromium_hint_shown");
// Between reads of a browser that answered at once (no window of it is found).
constexpr std::chrono::milliseconds kReadPause{100};

QString cut(const QString& text) {
    return text.left(store::kMaxTextLength);
}

// Reads until the page is the one on display or `patience` is used up (a read that has begun
// ends within its budget), or the thread is asked to end.
platform::PageRead readPatiently(platform::PageReader& pages, qint64 pid, const QString& windowTitle,
                                 std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    platform::PageRead read = pages.readPage(pid, windowTitle, GrabController::kPageBudget);
    while (read.state != platform::PageRead::State::Ready && std::chrono::steady_clock::now() < end &&
           !QThread::currentThread()->isInterruptionRequested()) {
        std::this_thread::sleep_for(kReadPause);
        read = pages.readPage(pid, windowTitle, GrabController::kPageBudget);
    }
    return read;
}

} // namespace

GrabController::GrabController(foundation::AppContext& context, panel::CMarkvaultFormView& view,
                               shell::CMarkvaultDoc& doc, store::BookmarkDocument& document,
                               widgets::MessageBoxes& messages, platform::DesktopWindows* windows,
                               platform::PageReader* pages, QWidget* window)
    : context_(context), view_(view), doc_(doc), messages_(messages), windows_(windows), pages_(pages), window_(window),
      intake_(document, context.set(), [&doc] { doc.saveModified(); }) {
    reader_.setObjectName(QStringLiteral("page reader"));
    readerHome_.moveToThread(&reader_);
    reader_.start();
    if (pages_ != nullptr) {
        // From now on, not only once the first page is read: what the bus sends meanwhile is taken
        // there rather than left to pile up.
        QMetaObject::invokeMethod(&readerHome_, [this] { pages_->readOnThisThread(); });
    }
}

GrabController::~GrabController() {
    reader_.requestInterruption();
    reader_.quit();
    reader_.wait();
}

std::optional<GrabController::Browser> GrabController::browserBehind(platform::WindowId window) const {
    if (window == 0 || windows_ == nullptr) {
        return std::nullopt;
    }
    Browser browser;
    browser.process = windows_->processOf(window);
    const std::optional<exchange::GrabBrowser> known = exchange::grabBrowserFor(browser.process.executable);
    if (!known) {
        return std::nullopt;
    }
    browser.chromiumFamily = known->chromiumFamily;
    return browser;
}

void GrabController::grabWindow(platform::WindowId window) {
    const std::optional<Browser> browser = browserBehind(window);
    if (!browser) {
        take(std::nullopt);
        return;
    }
    if (pages_ == nullptr) {
        pageRead(*browser, {});
        return;
    }
    ++reading_;
    QMetaObject::invokeMethod(&readerHome_, [this, target = *browser] {
        const platform::PageRead read = readPatiently(*pages_, target.process.pid, target.process.title, patience_);
        QMetaObject::invokeMethod(&home_, [this, target, read] {
            --reading_;
            pageRead(target, read);
        });
    });
}

void GrabController::pageRead(const Browser& browser, const platform::PageRead& read) {
    exchange::IncomingPage page;
    page.browserPath = browser.process.executable;
    page.title = cut(browser.process.title);
    if (read.state == platform::PageRead::State::Ready) {
        page.title = cut(read.page.title);
        page.address = cut(read.page.address);
    } else if (read.state == platform::PageRead::State::Untitled) {
        // It stayed without a name as long as the grab waited: a page without a title, which the
        // window names instead.
        page.address = cut(read.page.address);
    } else if (read.state == platform::PageRead::State::NoDocument && browser.chromiumFamily) {
        // The window's title alone, which the intake refuses: the user learns why.
        tellAboutChromiumOnce();
    }
    take(page);
}

void GrabController::take(const std::optional<exchange::IncomingPage>& page) {
    const exchange::IntakeResult result = intake_.take(page);
    view_.showTakenPage(result);
    if (finished_) {
        finished_(result.outcome, page ? page->title : QString());
    }
}

void GrabController::tellAboutChromiumOnce() {
    foundation::AppSettings& settings = context_.settings();
    if (settings.readInt(kSettings, kChromiumHintKey, 0) != 0) {
        return;
    }
    settings.writeInt(kSettings, kChromiumHintKey, 1);
    messages_.information(context_.text(foundation::Text::MessageChromiumAccessibility), window_);
}

void GrabController::grabDrop(const DropInfo& drop) {
    if (drop.kind != DropInfo::Kind::File) {
        std::optional<exchange::IncomingPage> page;
        if (const std::optional<Browser> browser = browserBehind(drop.sourceWindow)) {
            page = exchange::IncomingPage{cut(drop.text), cut(drop.url), browser->process.executable};
            if (page->title.isEmpty()) {
                page->title = cut(browser->process.title);
            }
        }
        take(page);
        return;
    }
    if (drop.text.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive)) {
        view_.addUrlShortcut(drop.text);
    } else if (drop.text.endsWith(QStringLiteral(".mvd"), Qt::CaseInsensitive)) {
        doc_.openDocument(drop.text);
    } else {
        // Opening any other file as a database would only fail after saving and closing the open one.
        messages_.warning(QStringLiteral("%1\n%2").arg(context_.text(foundation::Text::MessageDropRefused),
                                                       QDir::toNativeSeparators(drop.text)),
                          window_);
    }
}

} // namespace mv::capture
