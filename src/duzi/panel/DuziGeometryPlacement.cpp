// Where a ring sits on its display (global y-up screen space): opened from the menu bar, centred and
// raised by half of what its caption reaches beyond the ring; opened at the pointer, on the pointer
// unless that would put part of it off the display.

#include "duzi/panel/DuziGeometry.h"

#include <algorithm>

namespace vorn {

double DuziGeometry::menuBarShiftUp(bool showsCaption, bool clearsDialTicks) const
{
    if (!showsCaption) return 0;
    const double R = radius();
    double c = captionRestRadius();
    if (clearsDialTicks) c = std::max(c, outerRadius(layerCount - 1) + 34 * scale);
    const double top = std::max(R, c + 13 * scale);
    return (top - R) / 2;
}

bool DuziGeometry::menuBarFits(const DuziRect& screenFrame, double shiftUp) const
{
    const double R = radius();
    return screenFrame.width >= 2 * R && screenFrame.height >= 2 * shiftUp + 2 * R;
}

DuziPoint DuziGeometry::menuBarCentre(const DuziRect& screenFrame, double shiftUp)
{
    return {screenFrame.midX(), screenFrame.midY() + shiftUp};
}

DuziPoint DuziGeometry::openingCentre(DuziPoint pointerCentre, std::optional<DuziRect> displayFrame, double shiftUp)
{
    return displayFrame ? menuBarCentre(*displayFrame, shiftUp) : pointerCentre;
}

DuziPoint DuziGeometry::pointerCentre(DuziPoint pointer, const DuziRect& displayFrame, double radius, double belowReach)
{
    const auto fit = [](double value, double low, double high) {
        return low <= high ? std::clamp(value, low, high) : (low + high) / 2;
    };
    return {fit(pointer.x, displayFrame.minX() + radius, displayFrame.maxX() - radius),
            fit(pointer.y, displayFrame.minY() + belowReach, displayFrame.maxY() - radius)};
}

} // namespace vorn
