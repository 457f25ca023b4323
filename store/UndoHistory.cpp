/*
 * Records the document's commands as undoable steps. take receives each performed command and
 * either adds it to the open act's step or pushes it as a step of its own. push drops undone steps
 * and, past depth, the oldest one. undo and redo replay a step's commands through the document.
 * position_ splits done steps from undone ones, and clean_ holds the position of the last save so
 * followClean can clear the modified flag on return there.
 */
#include "store/UndoHistory.h"

#include "store/BookmarkDocument.h"

#include <algorithm>
#include <utility>

namespace mv::store {

// A depth of 0 is raised to 1, so the newest step is always kept.
UndoHistory::UndoHistory(BookmarkDocument& document, std::size_t depth, QObject* parent)
    : QObject(parent), document_(document), depth_(std::max<std::size_t>(depth, 1)) {
    // Replacing the document clears the history and saving marks the current position clean; a
    // change reported outside commands keeps the document modified until the next save.
    connect(&document_, &BookmarkDocument::performed, this, &UndoHistory::take);
    connect(&document_, &BookmarkDocument::replaced, this, &UndoHistory::clear);
    connect(&document_, &BookmarkDocument::saved, this, &UndoHistory::markClean);
    connect(&document_, &BookmarkDocument::changedOutsideCommands, this, [this] { changedOutside_ = true; });
}

// Only the act that raises the depth from 0 opens a step; nested acts only count, so their
// commands join the outer step under the outer name.
UndoHistory::Act::Act(UndoHistory& history, StepName name) : history_(history), outermost_(history.actDepth_++ == 0) {
    if (outermost_) {
        history_.open_ = Step{name, {}};
    }
}

UndoHistory::Act::~Act() {
    // The step closes when the last live act ends, whichever act object that is.
    if (--history_.actDepth_ == 0) {
        history_.closeAct();
    }
}

void UndoHistory::Act::rename(StepName name) {
    if (outermost_ && history_.open_) {
        history_.open_->name = name;
    }
}

std::optional<StepName> UndoHistory::undoName() const {
    return canUndo() ? std::optional(steps_[position_ - 1].name) : std::nullopt;
}

std::optional<StepName> UndoHistory::redoName() const {
    return canRedo() ? std::optional(steps_[position_].name) : std::nullopt;
}

void UndoHistory::take(const std::shared_ptr<DocumentCommand>& command) {
    if (moving_) {
        return;
    }
    // Commands arriving while moving_ is set are skipped, so replayed commands are not recorded
    // again. Inside an act a command joins the open step, and changed is not emitted until the act
    // closes.
    if (open_) {
        open_->commands.push_back(command);
        return;
    }
    push(Step{command->name(), {command}});
}

void UndoHistory::closeAct() {
    std::optional<Step> step = std::exchange(open_, std::nullopt);
    // An act during which nothing was performed leaves no step.
    if (step && !step->commands.empty()) {
        push(std::move(*step));
    }
}

void UndoHistory::push(Step step) {
    // A new change ends the steps that were undone: they can no longer be redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    // The save point lay among the undone steps just erased, so no position can be clean again.
    if (clean_ && *clean_ > position_) {
        clean_.reset();
    }
    steps_.push_back(std::move(step));
    ++position_;
    // Beyond depth the oldest step drops and every index shifts down by one. Example with depth
    // 100: the 101st push gives 101 steps at position 101, then 100 at 100; a clean mark at 0 is
    // lost, and one at 40 becomes 39.
    if (steps_.size() > depth_) {
        steps_.erase(steps_.begin());
        --position_;
        if (clean_) {
            clean_ = *clean_ == 0 ? std::nullopt : std::optional(*clean_ - 1);
        }
    }
    Q_EMIT changed();
}

void UndoHistory::undo() {
    // Nothing moves while an act is open, or its commands would mix with the replayed ones.
    if (!canUndo() || open_) {
        return;
    }
    moving_ = true;
    const Step& step = steps_[--position_];
    // Commands go back newest first, each reverted onto the state its successor left.
    for (auto command = step.commands.rbegin(); command != step.commands.rend(); ++command) {
        document_.revert(**command);
    }
    moving_ = false;
    followClean();
    Q_EMIT changed();
}

void UndoHistory::redo() {
    if (!canRedo() || open_) {
        return;
    }
    moving_ = true;
    const Step& step = steps_[position_];
    std::size_t applied = 0;
    // Stops at the first command the document cannot reapply.
    while (applied < step.commands.size() && document_.reapply(*step.commands[applied])) {
        ++applied;
    }
    const bool whole = applied == step.commands.size();
    // A step that cannot be done again whole is not done in part.
    while (!whole && applied > 0) {
        // Commands that did go through are reverted newest first and the position stays, so the
        // same step remains the one to redo.
        document_.revert(*step.commands[--applied]);
    }
    moving_ = false;
    if (whole) {
        ++position_;
    }
    followClean();
    Q_EMIT changed();
}

void UndoHistory::clear() {
    steps_.clear();
    open_.reset();
    position_ = 0;
    clean_ = 0;
    changedOutside_ = false;
    Q_EMIT changed();
}

void UndoHistory::markClean() {
    clean_ = position_;
    changedOutside_ = false;
}

void UndoHistory::followClean() {
    // Taking a step back or again marked the document modified; back where it was saved, it is not.
    if (!changedOutside_ && clean_ == position_) {
        document_.setModified(false);
    }
}

} // namespace mv::store
