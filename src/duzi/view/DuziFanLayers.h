#pragma once
// What the ring view's composition asks of the fan code: the shown fan and its glyphs, the console rail,
// the dial marker and ticks, the preview's fans and the rectangle a preview fan covers.
// Until the fan issue replaces DuziProvisionalFanLayers.cpp, the fan is a band with a disc and title per
// item, and the design ornaments are absent.

#include "duzi/view/DuziViewContext.h"

#include <optional>

namespace vorn {

struct DuziFanLayers {
    static std::optional<Layer> shownFanLayer(const DuziViewContext& context);
    static std::optional<Layer> shownFanGlyphs(const DuziViewContext& context);
    static std::optional<Layer> consoleFanRail(const DuziViewContext& context);
    static std::optional<Layer> dialMarkerLayer(const DuziViewContext& context);
    static std::optional<Layer> dialTicks(const DuziViewContext& context);
    static std::optional<Layer> previewFans(const DuziViewContext& context);
    // The rectangle (relative to the ring's centre) the preview's open fan covers; none on the live ring.
    static std::optional<Box> fanReach(const DuziViewContext& context);
};

} // namespace vorn
