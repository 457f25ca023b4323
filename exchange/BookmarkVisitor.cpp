#include "exchange/BookmarkVisitor.h"

#include "exchange/BrowserRegistry.h"
#include "platform/Shell.h"
#include "store/BookmarkDocument.h"

#include <QFileInfo>

namespace mv::exchange {

void BookmarkVisitor::visit(store::BookmarkItem* item) {
    if (item == nullptr || item->record() == nullptr) {
        return;
    }
    document_.visit(item);
    const store::BookmarkRecord& record = *item->record();
    if (store::slotIsEmpty(record.address)) {
        if (item->childCount() == 0 && hooks_.openProperties) {
            hooks_.openProperties(item);
        }
        return;
    }
    open(record);
    if (hooks_.addToLastVisited) {
        hooks_.addToLastVisited(record);
    }
}

void BookmarkVisitor::open(const store::BookmarkRecord& record) {
    const QString stored = store::slotText(record.address);
    const std::optional<QString> asWeb = webAddress(stored);
    const bool web = asWeb.has_value();
    const QString address = asWeb.value_or(stored);
    // An address that begins like an option would be read as one by the browser or xdg-open.
    if (address.startsWith(QLatin1Char('-'))) {
        return;
    }
    if (record.browser != kDefaultBrowserId && web) {
        const QString browser = browsers_.browserPath(record.browser, record.browserVariant);
        // A browser removed since it was recorded falls back to the desktop's handler rather than
        // leaving the click without effect.
        if (!browser.isEmpty() && QFileInfo(browser).isExecutable()) {
            shell_.startProgram(browser, address);
            return;
        }
    }
    shell_.openAddress(address);
}

} // namespace mv::exchange
