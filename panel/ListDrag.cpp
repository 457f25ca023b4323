#include "panel/ListDrag.h"

#include <algorithm>

namespace mv::panel {
namespace {

// The slowest step, with the pointer less than one row beyond the edge.
constexpr int kSlowestScrollMs = 250;

} // namespace

int autoScrollInterval(int distance, int rowHeight) {
    return kSlowestScrollMs / (std::max(distance, 0) / std::max(rowHeight, 1) + 1);
}

int steppedTarget(const ListDrag& drag, int step, int count) {
    const int from = drag.target == ListDrag::kNone ? drag.source : drag.target;
    return std::clamp(from + step, 0, count);
}

int droppedRow(int source, int target, int count) {
    if (source < 0 || source >= count || target < 0 || target > count) {
        return source;
    }
    if (target == count) {
        return count - 1;
    }
    return source < target ? target - 1 : target;
}

} // namespace mv::panel
