#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace mv::platform {

struct BrowserPage {
    QString title;
    QString address;
};

// What the accessibility interface tells of the document a browser window embeds.
struct DocumentFacts {
    QString name;
    QString address;
    int childCount = 0;
};

// What a document a browser window embeds is to the page the window's title names. A browser puts a
// page's title on its window before the page's document exists, and meanwhile embeds a stand-in
// (no name, no address, no content) or still the page before; neither may be taken for the page.
// Firefox also names a new document a moment after giving it its address and content.
enum class DocumentState {
    NotThePage, // no address, or a name the window's title does not start with
    Untitled,   // an address and content but no name: a page without a title, or one still to get it
    OnDisplay,  // an address, and a name the window's title starts with
};
DocumentState documentState(const DocumentFacts& document, const QString& windowTitle);

// One read of the page a browser window shows.
struct PageRead {
    enum class State {
        NoDocument, // the window embeds no document: accessibility is off, or the browser is not there
        NotReady,   // it embeds one, but not (yet) the page its title names
        Untitled,   // it embeds one with an address and content but no name (the address is in `page`)
        Ready,
    };
    State state = State::NoDocument;
    BrowserPage page; // when Ready; the address when Untitled
};

// Reads which page a browser shows, through the desktop's accessibility interface.
class PageReader {
public:
    virtual ~PageReader() = default;

    // The page on display in the window titled `windowTitle` of process `pid`: the accessible
    // application of that process, its active window (else the one with that title), the document
    // that window embeds (the tab on display, never another tab), its name and address. A document
    // that is not yet the page on display is asked again until the budget ends. The whole read
    // takes at most about `budget`, even when the browser hangs. Any one thread may read, but only
    // one at a time: it blocks that thread for the read.
    virtual PageRead readPage(qint64 pid, const QString& windowTitle, std::chrono::milliseconds budget) = 0;
    // The reads to come run on the calling thread, whose event loop also takes what the
    // accessibility bus sends between reads.
    virtual void readOnThisThread() {}

    // AT-SPI 2; none when the accessibility bus cannot be reached.
    static std::unique_ptr<PageReader> atspi();
};

} // namespace mv::platform
