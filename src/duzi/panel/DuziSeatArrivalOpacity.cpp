#include "duzi/panel/DuziSeatArrivalOpacity.h"

namespace vorn {

DuziSeatArrivalOpacity::Change DuziSeatArrivalOpacity::change() const
{
    if (!instant) return {false, std::nullopt};
    if (leaving) return {true, leaveAnimation};
    return {true, Animation::linear(glass ? 0.001 : 0.03).delayed(delay)};
}

} // namespace vorn
