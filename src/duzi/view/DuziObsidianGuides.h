#pragma once
// The obsidian design's guide circles: two per layer (the layer's middle and the inner edge of its seat
// dots), traced in clockwise from the top when the ring opens and retracted at once when it closes; as
// thin arcs without glass, as liquid glass bands with it, and as liquid-metal circles on the metal
// palette. Drawn in the view's frame.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <vector>

namespace vorn {

struct DuziObsidianGuides {
    // White on light paint or light obsidian glass, else the paint's rim.
    static Rgba colour(const DuziViewContext& context);
    // The trace's target: 0 before the ring has arrived (and while leaving), 1 after; 1 when the design
    // does not trace its guides.
    static double progress(const DuziViewContext& context);
    // How a guide traces to the progress: none when the guides do not trace.
    static std::optional<Animation> traceAnimation(const DuziViewContext& context, bool odd, int step);

    // The four arcs of every layer.
    static DuziDesignDrawing arcs(const DuziViewContext& context);
    // The glass bands, one per guide radius; animated only on the metal palette.
    static DuziDesignDrawing liquidBands(const DuziViewContext& context);
    static DuziDesignDrawing metalEdges(const DuziViewContext& context);
};

} // namespace vorn
