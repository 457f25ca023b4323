#pragma once

namespace mv::panel {

// Where a row dragged in a link list is going. Rows are numbered from 0; the target `count` is the
// place below the last row.
struct ListDrag {
    static constexpr int kNone = -1;

    int source = kNone;
    int target = kNone;
    bool dragging = false;

    // Shows the insertion mark: there is a target, and dropping there would move the row.
    bool marksTarget() const { return dragging && target != kNone && target != source; }
};

// Milliseconds between two steps of automatic scrolling with the pointer `distance` pixels beyond
// the list's edge: the farther away, the faster.
int autoScrollInterval(int distance, int rowHeight);

// The target after one automatic-scroll step (`step` -1 up, +1 down), from the source when there
// is no target yet; it stays between the first row and the place below the last row.
int steppedTarget(const ListDrag& drag, int step, int count);

// The row at which the source ends when it is dropped on `target`: directly above the row that
// was there, or last for the place below the last row. The source row itself when nothing moves.
int droppedRow(int source, int target, int count);

} // namespace mv::panel
