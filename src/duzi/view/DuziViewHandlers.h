#pragma once
// What the ring view does when it appears and when some inputs change: it reports the preview fan's
// reach, starts the ring's arrival with the design's opening curve, decides whether the live ring sits
// over a light desktop picture, hands replay requests to the preview, winds the signature effect down
// when the ring leaves, and stages the fan. The host calls `update` with every new view value (the
// change handlers run for changes after the first value) and `appear` once when the view is shown.

#include "duzi/view/DuziView.h"

namespace vorn {

class DuziViewState;
struct DuziViewContext;

struct DuziViewHandlers {
    // Takes a new view value and runs the change handlers for what changed.
    static void update(DuziViewState& state, DuziView view);
    // The two appear handlers; once per appearance.
    static void appear(DuziViewState& state);
    // Callbacks for state changes made by the view itself (the preview's open fan, its reach).
    static void reportChanges(DuziViewState& state);

    static void secondAppear(DuziViewState& state);
    static void leaveChanged(DuziViewState& state, bool leaving);
    static bool haloLiquidMotion(const DuziViewContext& context);
    // The opening animation of the design, or none without motion.
    static std::optional<Animation> openingAnimation(const DuziViewContext& context);
    // The signature's settled time for a number of layers.
    static double settle(const DuziViewContext& context);
};

} // namespace vorn
