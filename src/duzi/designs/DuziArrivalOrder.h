#pragma once
// The order in which the seats of one layer, or of one fan, take their turn. Several seats may share
// a turn.

namespace vorn {

enum class DuziArrivalOrder { sequential, reversed, fromMiddle, scattered, fromTop };

// The turn of seat `slot` (from 0) among `count` seats.
int position(DuziArrivalOrder order, int slot, int count);
// The largest turn over the seats 0 … count − 1.
int topPosition(DuziArrivalOrder order, int count);

} // namespace vorn
