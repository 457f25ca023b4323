#pragma once

#include "store/DocumentCommands.h"

#include <cstdint>

namespace mv::store {

// Reorders the hot list: the order is saved with the database, so it is a change of the document
// that can be taken back like any other. The records and their hot marks stay as they are.
class MoveHotRowCommand : public DocumentCommand {
public:
    // Moves the item's row so that it ends at `row`.
    MoveHotRowCommand(std::uint32_t handle, int row) : handle_(handle), to_(row) {}
    bool apply(BookmarkDocument& document) override;
    void revert(BookmarkDocument& document) override;
    StepName name() const override { return {StepKind::HotOrder, 1}; }

private:
    std::uint32_t handle_;
    int to_;
    int from_ = -1;
};

} // namespace mv::store
