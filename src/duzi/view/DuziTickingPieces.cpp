#include "duzi/view/DuziTickingPieces.h"

#include <algorithm>
#include <cmath>

namespace vorn {

DuziDesignDrawing DuziTickingPieces::noted(DuziDesignDrawing drawing)
{
    // A piece's request is taken as it stands, but never a negative or non-finite interval.
    if (const std::optional<double> asked = drawing.tickInterval; asked && std::isfinite(*asked)) {
        const double interval = std::max(*asked, 0.0);
        soonest_ = soonest_ ? std::min(*soonest_, interval) : interval;
    }
    return drawing;
}

DuziDesignDrawing DuziTickingPieces::draw(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    return noted(pieces_.draw(view, frame));
}

DuziDesignDrawing DuziTickingPieces::apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                           const DuziDesignFrame& frame)
{
    return noted(pieces_.apply(modifier, std::move(content), frame));
}

} // namespace vorn
