#pragma once
// The questions every layer of the ring asks about seats: where a seat's centre lies, its outline,
// which seats the open fan covers, which seat or fan item lies under a point, which fan a group seat
// opens and which slot a seat shows. Pure; an index out of range gives none, never an error.
//
// Points given to the hit tests are in the view's "duzi" space (origin at the frame's top-left corner);
// seat points come back relative to the ring's centre (y down).

#include "duzi/panel/DuziExpansion.h"
#include "duzi/panel/DuziPoint.h"
#include "duzi/view/DuziDesignPieces.h"
#include "model/DuziAction.h"
#include "model/DuziSlotIndex.h"
#include "toolkit/layer/Box.h"

#include <optional>
#include <set>
#include <vector>

namespace vorn {

struct DuziViewContext;

struct DuziSeatPlacement {
    static std::optional<DuziPoint> seatPoint(const DuziViewContext& context, int layer, int slot);
    static std::optional<DuziSlotShape> seatShape(const DuziViewContext& context, int layer, int slot);
    static std::vector<DuziSlotShape> allSeatShapes(const DuziViewContext& context);
    static Vec2 seatUnitPoint(const DuziViewContext& context, int layer, int slot);
    static std::set<int> seatsUnderFan(const DuziViewContext& context, const std::vector<double>& angles, int count);
    static std::optional<DuziSlotIndex> slotAt(const DuziViewContext& context, Vec2 point);
    static std::optional<DuziSlotIndex> fanItemAt(const DuziViewContext& context, Vec2 point);
    static std::optional<DuziExpansion> expansionFor(const DuziViewContext& context, int layer, int slot);
    static std::optional<DuziAction> actionAt(const DuziViewContext& context, int layer, int slot);
    // The bounds of seats' union (traced in a square of `size`) in units of that square; none when empty.
    static std::optional<Box> unitBounds(const Path& seatsUnion, double size);
};

} // namespace vorn
