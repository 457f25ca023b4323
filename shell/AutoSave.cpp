/*
 * Starts a single-shot timer on the first change after a save and, when it fires, saves if the
 * document is still modified; later changes do not restart the timer.
 */
#include "shell/AutoSave.h"

#include "store/BookmarkDocument.h"

namespace mv::shell {

AutoSave::AutoSave(store::BookmarkDocument& document, std::function<void()> save, std::chrono::milliseconds delay,
                   QObject* parent)
    : QObject(parent), document_(document), save_(std::move(save)) {
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Checked again when the timer fires, since the change may have been undone or saved
        // meanwhile.
        if (document_.isModified()) {
            save_();
        }
    });
    connect(&document_, &store::BookmarkDocument::performed, this, &AutoSave::changed);
    connect(&document_, &store::BookmarkDocument::modifiedChanged, this, [this](bool modified) {
        if (modified) {
            changed();
        } else {
            timer_.stop(); // saved some other way meanwhile
        }
    });
}

void AutoSave::changed() {
    if (!timer_.isActive()) {
        timer_.start();
    }
}

} // namespace mv::shell
