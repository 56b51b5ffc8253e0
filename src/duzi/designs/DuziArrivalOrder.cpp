/*
 * Turns a seat's slot into its turn by arithmetic alone; topPosition tries the slots one by one
 * and gives 0 for an empty layer.
 */
#include "duzi/designs/DuziArrivalOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vorn {

int position(DuziArrivalOrder order, int slot, int count)
{
    switch (order) {
    case DuziArrivalOrder::sequential: return slot;
    case DuziArrivalOrder::reversed: return std::max(count - 1 - slot, 0);
    // With an even count the lower middle seat goes first: four seats get 1, 0, 1, 2.
    case DuziArrivalOrder::fromMiddle: return std::abs(slot - (count - 1) / 2);
    case DuziArrivalOrder::scattered: {
        if (count < 2) return 0;
        // Five seats get 3, 0, 2, 4, 1; 64 bits keep 7 × slot from overflowing.
        const std::int64_t turn = (7 * static_cast<std::int64_t>(slot) + 3) % count;
        return static_cast<int>(turn < 0 ? turn + count : turn);
    }
    case DuziArrivalOrder::fromTop: return std::min(slot, count - 1 - slot);
    }
    return slot;
}

int topPosition(DuziArrivalOrder order, int count)
{
    int top = 0;
    for (int slot = 0; slot < count; ++slot) top = std::max(top, position(order, slot, count));
    return top;
}

} // namespace vorn
