#pragma once

#include "store/BookmarkTree.h"

#include <algorithm>
#include <cstdint>

namespace mv::store {

// The loader's test of a tree's shape, applied to the records' stored levels in file order: a
// record may not climb more than 10000 levels above the one before it, nor sit kMaxLoadDepth levels
// deep. The previous record's stored level, not its depth in the tree, is what the next level is
// compared with: a damaged file's jumps are measured between the records as written. Both the
// tree's rebuild and the streaming reads use it, so that they accept the same files.
class LevelShape {
public:
    // False when the record with this level makes the tree damaged; nothing changes then.
    bool accepts(std::int64_t level) {
        std::int64_t parentDepth = previousDepth_;
        if (previousLevel_ >= level) {
            const std::int64_t climb = previousLevel_ - level;
            if (climb > kMaxClimb) {
                return false;
            }
            parentDepth = std::max<std::int64_t>(-1, previousDepth_ - 1 - climb);
        }
        if (parentDepth + 1 >= kMaxLoadDepth) {
            return false;
        }
        previousLevel_ = level;
        previousDepth_ = parentDepth + 1;
        return true;
    }
    // The depth the last accepted record sits at (0 for the top level).
    std::int64_t depth() const { return previousDepth_; }

private:
    static constexpr std::int64_t kMaxClimb = 10000;
    std::int64_t previousLevel_ = 0;
    std::int64_t previousDepth_ = -1; // no record yet: the next one goes to the top
};

} // namespace mv::store
