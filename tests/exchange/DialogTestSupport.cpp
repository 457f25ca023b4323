/*
 * Supplies the shared fixture of the dialog tests: an AppContext whose shell and sound player only
 * note what they are asked into opened and played, an icon list and a document, both tied to the
 * context's browsers. The fixture also lists the proxy variables with empty values in proxies.
 * addLink, addFolder and titles build and read the tree, and waitFor polls a condition with a
 * fixed limit.
 */
#include "exchange/DialogTestSupport.h"

#include "panel/PanelTestSupport.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "store/Fingerprint.h"

#include <QTest>

namespace mv::test {
namespace {

// Every call is noted in the shared list and reported as a success, so no dialog test ever takes a
// path where nothing could be opened.
class NotingShell : public platform::Shell {
public:
    explicit NotingShell(QStringList& opened) : opened_(opened) {}
    bool openAddress(const QString& address) override {
        opened_.append(address);
        return true;
    }
    bool startProgram(const QString& program, const QString& argument) override {
        opened_.append(program + QLatin1Char(' ') + argument);
        return true;
    }

private:
    QStringList& opened_;
};

class NotingSound : public platform::SoundPlayer {
public:
    explicit NotingSound(QStringList& played) : played_(played) {}
    void playFile(const QString& path) override { played_.append(path); }

private:
    QStringList& played_;
};

// Widgets are made ready before the context. Its files live under the test home, and both of its
// lookups find nothing.
std::unique_ptr<foundation::AppContext> makeContext(const TestHome& home, QStringList& opened, QStringList& played) {
    ensureWidgets();
    foundation::PlatformServices services;
    services.shell = std::make_unique<NotingShell>(opened);
    services.sound = std::make_unique<NotingSound>(played);
    return std::make_unique<foundation::AppContext>(foundation::AppContext::Setup{
        home.path(QStringLiteral("Markvault/")), home.path(QStringLiteral("profile.conf")), std::move(services),
        [](const QString&) { return std::optional<QString>(); }, [](const QString&) { return QString(); }});
}

} // namespace

// The upper- and lower-case spellings of each proxy variable are listed. context is made from
// home, opened and played, and icons and document both take its browsers.
DialogTest::DialogTest()
    : proxies({{"http_proxy", {}},
               {"HTTP_PROXY", {}},
               {"https_proxy", {}},
               {"HTTPS_PROXY", {}},
               {"all_proxy", {}},
               {"ALL_PROXY", {}},
               {"no_proxy", {}},
               {"NO_PROXY", {}}}),
      context(makeContext(home, opened, played)), icons(std::make_unique<widgets::IconList>(context->browsers())),
      document(&context->browsers()) {}

store::BookmarkItem* DialogTest::addLink(const QString& title, const QString& address, store::BookmarkItem* parent) {
    // An empty address gets kNoFingerprint, and any other address gets its computed fingerprint.
    // Links pass -1 where folders pass 0.
    const std::uint32_t fingerprint = address.isEmpty() ? store::kNoFingerprint : store::computeFingerprint(address);
    return document.createItem({title, fingerprint, address, -1, {}}, parent ? parent : document.tree().root());
}

store::BookmarkItem* DialogTest::addFolder(const QString& title, store::BookmarkItem* parent) {
    // A folder has no fingerprint and no address; a null parent means the root.
    return document.createItem({title, store::kNoFingerprint, {}, 0, {}}, parent ? parent : document.tree().root());
}

// Titles follow recordList order, which the tests compare as a whole list.
QStringList DialogTest::titles() const {
    QStringList out;
    for (const store::BookmarkRecord* record : document.tree().recordList()) {
        out.append(store::slotText(record->title));
    }
    return out;
}

bool waitFor(const std::function<bool()>& done) {
    // Waits up to 10 seconds and returns false if the condition never held.
    return QTest::qWaitFor(done, 10000);
}

} // namespace mv::test
