#pragma once

#include "store/DocumentCommands.h"

#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace mv::store {

class BookmarkDocument;

// The changes made to the open database, so that each user act can be taken back and done again.
// Every command the document performs becomes a step of its own, unless an Act is open: then all
// the commands performed meanwhile form one step under the act's name (an import of 50,000 links,
// a drag of 30 items, a grab that adds a link and marks it hot).
//
// The history keeps at most `depth` steps, the oldest going first; a step holds only what its
// commands need to go back (the items a deletion took out, a record's fields before an edit), so
// its memory is that of the change itself. A database that replaces the open one starts a new
// history. The document is unmodified exactly where the history stands at its last save.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kDefaultDepth = 100;

    explicit UndoHistory(BookmarkDocument& document, std::size_t depth = kDefaultDepth, QObject* parent = nullptr);

    // Groups the commands performed while it lives into one step; acts inside an act join it.
    class Act {
    public:
        Act(UndoHistory& history, StepName name);
        ~Act();
        Act(const Act&) = delete;
        Act& operator=(const Act&) = delete;
        // The name once the act knows how many items it touched.
        void rename(StepName name);

    private:
        UndoHistory& history_;
        bool outermost_;
    };

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    std::optional<StepName> undoName() const;
    std::optional<StepName> redoName() const;
    std::size_t size() const { return steps_.size(); }
    void undo();
    void redo();
    void clear();

Q_SIGNALS:
    // What can be undone or redone changed.
    void changed();

private:
    struct Step {
        StepName name;
        std::vector<std::shared_ptr<DocumentCommand>> commands;
    };

    void take(const std::shared_ptr<DocumentCommand>& command);
    void push(Step step);
    void closeAct();
    void markClean();
    void followClean();

    BookmarkDocument& document_;
    std::size_t depth_;
    std::vector<Step> steps_;
    std::size_t position_ = 0; // steps before it are done, from it on undone
    // Where the history stood at the last save; none once that step fell off or was overwritten.
    std::optional<std::size_t> clean_ = 0;
    std::optional<Step> open_;
    int actDepth_ = 0;
    bool moving_ = false; // an undo or redo is under way
    // Something no step holds changed since the last save: the document stays modified.
    bool changedOutside_ = false;
};

} // namespace mv::store
