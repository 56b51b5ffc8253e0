#include "duzi/designs/pieces/HaloLightWithArcs.h"

#include "duzi/designs/pieces/HaloCurves.h"

namespace vorn {

DuziDesignDrawing haloLightWithArcs(const HaloLightWithArcs& modifier, DuziDesignDrawing content,
                                    const DuziDesignFrame& frame)
{
    if (!modifier.active) return content;
    const double now = frame.environment.time;
    HaloLightWithArcsState scratch;
    HaloLightWithArcsState& state = halo::lookState(frame, "haloArcs|" + modifier.identity, scratch);
    if (!state.seen) {
        state.seen = true;
        state.shown = modifier.shown;
        state.opacity.reset(modifier.shown ? 1 : 0);
    } else if (state.shown != modifier.shown) {
        state.shown = modifier.shown;
        const std::optional<Animation>& animation = modifier.leaving ? modifier.departure : modifier.arrival;
        state.opacity.set(modifier.shown ? 1 : 0, now,
                          animation ? Transaction::animated(*animation) : Transaction::immediate());
    }
    state.opacity.prune(now);
    GroupLayer faded;
    faded.opacity = halo::shownLevel(state.opacity.value(now));
    faded.children.push_back(std::move(content.layer));
    content.layer = Layer(std::move(faded));
    content.animating = content.animating || state.opacity.isAnimating(now);
    return content;
}

} // namespace vorn
