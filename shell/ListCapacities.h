#pragma once

namespace mv::store {
class BookmarkDocument;
class LastVisitList;
} // namespace mv::store

namespace mv::shell {

// New capacities of the hot and last-visited lists take effect at once: rows beyond them go, the
// bottom ones first (a hot row's bookmark stays in the tree and only loses its hot mark), and the
// tree builds the hot list of the next database it loads with the new capacity.
void applyListCapacities(store::BookmarkDocument& document, store::LastVisitList& lastVisited, int hotCapacity,
                         int lastCapacity);

} // namespace mv::shell
