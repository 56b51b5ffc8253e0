#pragma once

#include "duzi/view/DuziView.h"
#include "model/DuziSlotIndex.h"

#include <optional>

namespace vorn {

// Decides when the ring body is worth keeping as one picture. A still body (an open fan over a ring
// at rest, say) then costs one composite a frame instead of its plate, seats and hub drawn again. A
// body is kept only once a second build in a row finds nothing in it moving and the same seat looks,
// so a pointer passing from seat to seat never pays for a whole-body picture thrown away next frame.
class DuziStillBody {
public:
    bool keep(bool animating, const DuziView& view)
    {
        const std::optional<DuziSlotIndex> seat =
            view.hoveredRaw && !view.hoveredRaw->isExpansion() ? view.hoveredRaw : std::nullopt;
        const Looks now{seat, view.isCentreHovered, view.selected};
        const bool still = !animating && previous_ && *previous_ == now;
        previous_ = animating ? std::nullopt : std::optional<Looks>(now);
        return still;
    }

private:
    struct Looks {
        std::optional<DuziSlotIndex> seatHover;
        bool centreHover = false;
        std::optional<DuziSlotIndex> selected;
        friend bool operator==(const Looks&, const Looks&) = default;
    };
    std::optional<Looks> previous_;
};

} // namespace vorn
