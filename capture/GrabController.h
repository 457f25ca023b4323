#pragma once

#include "capture/DropInfo.h"
#include "exchange/PageIntake.h"
#include "platform/DesktopWindows.h"
#include "platform/PageReader.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation
namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets
namespace mv::shell {
class CMarkvaultDoc;
} // namespace mv::shell
namespace mv::panel {
class CMarkvaultFormView;
} // namespace mv::panel

namespace mv::capture {

// The program's main act: the page shown in a browser window becomes a bookmark, saved at once.
// Which window is a browser, and what page it shows, the platform layer tells; what a dropped link
// or file means is decided here; what is kept, the page intake decides.
class GrabController {
public:
    // One read of a page waits at most this long, so a hung browser costs a second at a time.
    static constexpr std::chrono::milliseconds kPageBudget{1000};
    // A browser shows a page's title before the page itself; a grab in between waits this long for
    // the page (away from the interface thread) before it fails.
    static constexpr std::chrono::milliseconds kPagePatience{5000};

    // What became of a grab, once known.
    // How a grab ended, with the title of the page it met (empty when it read none).
    using Finished = std::function<void(exchange::IntakeOutcome, const QString& title)>;

    GrabController(foundation::AppContext& context, panel::CMarkvaultFormView& view, shell::CMarkvaultDoc& doc,
                   store::BookmarkDocument& document, widgets::MessageBoxes& messages,
                   platform::DesktopWindows* windows, platform::PageReader* pages, QWidget* window);
    ~GrabController();
    GrabController(const GrabController&) = delete;
    GrabController& operator=(const GrabController&) = delete;

    void setFinished(Finished finished) { finished_ = std::move(finished); }
    // For the grabs that follow.
    void setPagePatience(std::chrono::milliseconds patience) { patience_ = patience; }

    // The page of a browser window (the hot key, the float window, "Grab link"): read on a thread of
    // its own, then taken on this one.
    void grabWindow(platform::WindowId window);
    // A drop: links and text are grabbed as from the window they came from; a ".url" file is
    // added, a ".mvd" file opened, and neither gives grab feedback.
    void grabDrop(const DropInfo& drop);
    // Pages still being read.
    bool busy() const { return reading_ > 0; }

private:
    struct Browser {
        platform::WindowProcess process;
        bool chromiumFamily = false;
    };
    std::optional<Browser> browserBehind(platform::WindowId window) const;
    void pageRead(const Browser& browser, const platform::PageRead& read);
    void take(const std::optional<exchange::IncomingPage>& page);
    void tellAboutChromiumOnce();

    foundation::AppContext& context_;
    panel::CMarkvaultFormView& view_;
    shell::CMarkvaultDoc& doc_;
    widgets::MessageBoxes& messages_;
    platform::DesktopWindows* windows_;
    platform::PageReader* pages_;
    QWidget* window_;
    std::chrono::milliseconds patience_ = kPagePatience;
    exchange::PageIntake intake_;
    Finished finished_;
    // Reads block their thread for as long as a browser takes; one thread reads, one read at a time.
    QThread reader_;
    QObject readerHome_; // lives on reader_
    QObject home_;       // lives on this thread: where reads report
    int reading_ = 0;
};

} // namespace mv::capture
