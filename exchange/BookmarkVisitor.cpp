#include "exchange/BookmarkVisitor.h"

#include "foundation/BrowserRegistry.h"
#include "platform/Shell.h"
#include "store/BookmarkDocument.h"

#include <QFileInfo>

namespace mv::exchange {

void BookmarkVisitor::visit(store::BookmarkItem* item) {
    if (item == nullptr || item->record() == nullptr) {
        return;
    }
    const store::BookmarkRecord& record = *item->record();
    if (store::slotIsEmpty(record.address)) {
        document_.visit(item);
        if (item->childCount() == 0 && hooks_.openProperties) {
            hooks_.openProperties(item);
        }
        return;
    }
    const QString address = store::slotText(record.address);
    if (!openLink(browsers_, shell_, address, record.browser, record.browserVariant)) {
        if (hooks_.openFailed) {
            hooks_.openFailed(address);
        }
        return;
    }
    document_.visit(item);
    if (hooks_.addToLastVisited) {
        hooks_.addToLastVisited(record);
    }
}

bool openLink(const foundation::BrowserRegistry& browsers, platform::Shell& shell, const QString& stored, int browser,
              int browserVariant) {
    const std::optional<QString> asWeb = foundation::webAddress(stored);
    const bool web = asWeb.has_value();
    const QString address = asWeb.value_or(stored);
    // An address that begins like an option would be read as one by the browser or xdg-open.
    if (address.startsWith(QLatin1Char('-'))) {
        return false;
    }
    if (browser != foundation::kDefaultBrowserId && web) {
        const QString program = browsers.browserPath(browser, browserVariant);
        // A browser removed since it was recorded falls back to the desktop's handler rather than
        // leaving the click without effect.
        if (!program.isEmpty() && QFileInfo(program).isExecutable() && shell.startProgram(program, address)) {
            return true;
        }
    }
    return shell.openAddress(address);
}

} // namespace mv::exchange
