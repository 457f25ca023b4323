#include "capture/GrabController.h"

#include "exchange/GrabBrowser.h"
#include "foundation/AppContext.h"
#include "foundation/AppSettings.h"
#include "platform/PageReader.h"
#include "shell/CMarkvaultDoc.h"
#include "store/BookmarkRecord.h"
#include "widgets/MessageBoxes.h"

#include <QDir>

namespace mv::capture {
namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kChromiumHintKey = QStringLiteral("chromium_hint_shown");

QString cut(const QString& text) {
    return text.left(store::kMaxTextLength);
}

} // namespace

GrabController::GrabController(foundation::AppContext& context, panel::CMarkvaultFormView& view,
                               shell::CMarkvaultDoc& doc, widgets::MessageBoxes& messages,
                               platform::DesktopWindows* windows, platform::PageReader* pages, QWidget* window)
    : context_(context), view_(view), doc_(doc), messages_(messages), windows_(windows), pages_(pages),
      window_(window) {}

std::optional<panel::GrabbedPage> GrabController::detect(platform::WindowId window, const DropInfo* drop) {
    if (window == 0 || windows_ == nullptr) {
        return std::nullopt;
    }
    const platform::WindowProcess process = windows_->processOf(window);
    const std::optional<exchange::GrabBrowser> browser = exchange::grabBrowserFor(process.executable);
    if (!browser) {
        return std::nullopt;
    }
    panel::GrabbedPage page;
    page.processPath = process.executable;
    if (drop != nullptr) {
        page.title = cut(drop->text);
        page.address = cut(drop->url);
    } else {
        page.title = cut(process.title);
        std::optional<platform::BrowserPage> shown;
        if (pages_ != nullptr) {
            shown = pages_->readPage(process.pid, process.title, kPageBudget);
        }
        if (shown) {
            if (!shown->title.isEmpty()) {
                page.title = cut(shown->title);
            }
            page.address = cut(shown->address);
        } else if (browser->chromiumFamily) {
            tellAboutChromiumOnce();
        }
    }
    if (page.title.isEmpty()) {
        if (page.address.isEmpty()) {
            return std::nullopt;
        }
        page.title = cut(process.title);
    }
    return page;
}

void GrabController::tellAboutChromiumOnce() {
    foundation::AppSettings& settings = context_.settings();
    if (settings.readInt(kSettings, kChromiumHintKey, 0) != 0) {
        return;
    }
    settings.writeInt(kSettings, kChromiumHintKey, 1);
    messages_.information(context_.text(foundation::Text::MessageChromiumAccessibility), window_);
}

panel::GrabResult GrabController::grabWindow(platform::WindowId window) {
    return view_.addGrabbedPage(detect(window, nullptr));
}

std::optional<panel::GrabResult> GrabController::grabDrop(const DropInfo& drop) {
    if (drop.kind != DropInfo::Kind::File) {
        return view_.addGrabbedPage(detect(drop.sourceWindow, &drop));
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
    return std::nullopt;
}

} // namespace mv::capture
