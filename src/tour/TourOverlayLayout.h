#pragma once
// The tour overlay's geometry: the lit rectangles of a step measured from the reported frames, and
// the place of the card beside the first of them with its tail. Overlay coordinates: origin at its
// top-left corner, y down, content units.

#include "tour/TourRegistry.h"
#include "tour/TourShown.h"
#include "toolkit/layer/Box.h"

#include <optional>
#include <vector>

namespace vorn {

struct TourOverlayMetrics {
    static constexpr double spotlightMargin = 1.25;
    static constexpr double gap = 18;
    static constexpr double edgeMargin = 14;
    static constexpr double overlapWeight = 1000;
    static constexpr double sidePenalty = 40;
    static constexpr double alignmentPenalty = 8;
    static constexpr double tailInset = 28;
    static constexpr double cardWidth = 430;
    static constexpr double initialCardHeight = 330;
};

enum class TourTailEdge { none, top, leading, bottom, trailing };

struct TourCardPlacement {
    Vec2 origin;
    // The tail's centre on the card's edge; (0, 0) without a tail.
    Vec2 tailPoint{0, 0};
    TourTailEdge tailEdge = TourTailEdge::none;
    friend bool operator==(const TourCardPlacement&, const TourCardPlacement&) = default;
};

// The step's targets as lit rectangles, grown by the margin and the reported outset. The empty value
// for a step without targets; none while any target has no frame. `overlayOrigin` is the overlay's
// top-left corner in the space the targets report in.
std::optional<TourShown> measureTargets(const std::vector<TourTarget>& targets, const TourRegistry::Frames& frames,
                                        Vec2 overlayOrigin);

// Where a card of `size` goes in `container` so that it covers the lit rectangles least and stays
// close to the first one.
TourCardPlacement placeTourCard(const std::vector<Box>& rects, const Box& container, Vec2 size);

} // namespace vorn
