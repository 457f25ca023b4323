#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace mv::store {
class BookmarkDocument;
} // namespace mv::store

namespace mv::shell {

// Writes a change to disk shortly after it is made, so that a crash, a kill -9, a lost display or
// a power cut costs at most that moment. The delay runs from the first unsaved change and is not
// pushed back by the ones after it: a burst of changes (a drag, typing in the search box that
// marks hot items) is one save, and none waits longer than the delay.
class AutoSave : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{800};

    // `save` writes the unsaved changes; it is called only while the document is modified.
    AutoSave(store::BookmarkDocument& document, std::function<void()> save, std::chrono::milliseconds delay = kDelay,
             QObject* parent = nullptr);

    bool isPending() const { return timer_.isActive(); }

private:
    void changed();

    store::BookmarkDocument& document_;
    std::function<void()> save_;
    QTimer timer_;
};

} // namespace mv::shell
