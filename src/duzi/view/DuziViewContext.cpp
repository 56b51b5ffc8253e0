#include "duzi/view/DuziViewContext.h"

#include "duzi/view/DuziViewPlacement.h"

namespace vorn {

DuziViewContext DuziViewContext::make(const DuziView& view, DuziViewState& state, double t,
                                      DuziDesignEnvironment environment)
{
    DuziViewLook look = DuziViewLook::of(view, state, state.colourScheme(), state.pieces());
    DuziGeometry geometry = DuziViewPlacement::geometry(view, look, environment.mediaTime);
    DuziMotion motion(view.config.motion, look.design());
    environment.time = t;
    environment.colourScheme = state.colourScheme();
    return DuziViewContext{view, state, std::move(look), std::move(geometry), std::move(motion), t,
                           DuziDesignFrame{environment, &state.designStore()}};
}

} // namespace vorn
