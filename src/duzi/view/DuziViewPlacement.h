#pragma once
// Where the view puts every seat: the ring's geometry as drawn, a seat's angular band and radii, its
// outline, the pose a seat takes before it arrives and while it leaves, the point size of seat labels,
// and the shape that takes the pointer in the settings preview. Pure, except that asking for a Solaris
// ring's geometry pauses its orbit clock while a seat is hovered and advances it.

#include "duzi/designs/DuziPose.h"
#include "duzi/panel/DuziGeometry.h"
#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

struct DuziView;
struct DuziViewLook;
struct DuziViewContext;

// A seat's band: drawing angles in degrees (0 at three o'clock, clockwise) and radii in points.
struct DuziSeatBand {
    double startAngle = 0;
    double endAngle = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    friend bool operator==(const DuziSeatBand&, const DuziSeatBand&) = default;
};

struct DuziViewPlacement {
    static DuziGeometry geometry(const DuziView& view, const DuziViewLook& look, double mediaTime);
    // A layer without seats (count ≤ 0) has an empty band at its inner radius.
    static DuziSeatBand seatBand(const DuziViewContext& context, int layer, int slot, int count);
    static DuziSlotShape seatOutline(const DuziViewContext& context, int variant, const DuziSeatBand& band);
    static DuziPose seatArrivalPose(const DuziViewContext& context, int layer, int slot, int count, bool withGeometry);
    static double slotLabelSize(const DuziViewLook& look);
    static Path previewHitShape(const DuziViewContext& context);
};

} // namespace vorn
