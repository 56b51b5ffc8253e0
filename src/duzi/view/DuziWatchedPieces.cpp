#include "duzi/view/DuziWatchedPieces.h"

namespace vorn {

bool DuziWatchedPieces::plainView(const DuziDesignView& view)
{
    // The dial and console seats' hover wash and chrome's seat hover fade one level each under the seat's
    // identity, towards the hover their parameters name; settled, it stands at that target.
    return std::holds_alternative<DuziDialSeatHover>(view) || std::holds_alternative<DuziChromeSeatHover>(view);
}

bool DuziWatchedPieces::plainModifier(const DuziDesignModifier& modifier)
{
    // The halo glass squash is a transform of its parameters; the charge squash keeps a state of its own
    // and reads the clock, so only when it is off (it then hands the content back untouched).
    if (std::holds_alternative<HaloGlassSquashLayers>(modifier)) return true;
    if (const auto* squash = std::get_if<HaloChargeSquashSmooth>(&modifier)) return !squash->enabled;
    return false;
}

DuziDesignDrawing DuziWatchedPieces::draw(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    plain_ = plain_ && plainView(view);
    return pieces_.draw(view, frame);
}

DuziDesignDrawing DuziWatchedPieces::apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                           const DuziDesignFrame& frame)
{
    plain_ = plain_ && plainModifier(modifier);
    return pieces_.apply(modifier, std::move(content), frame);
}

} // namespace vorn
