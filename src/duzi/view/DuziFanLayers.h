#pragma once
// What the ring view's composition asks of the fan code: the shown fan (its plate, shade, design
// edges, opening traces, seats, metal edge and halo spill and echo) and its glyphs, each item arriving
// and leaving with the design's motion; the console rail; the dial's marker and ratcheting ticks; the
// settings preview's fans (every group seat's fan kept, the open one shown); and the rectangle a
// preview fan covers. A fan that closes on the live ring is kept while its items leave.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <vector>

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

    // Whether a settled live fan of the chrome or console design keeps its items' surfaces with its
    // plate in one picture (see the fan's layer); off, each is a picture apart, the plain drawing the
    // tests measure the kept one against.
    static inline bool keepsSurfacesTogether = true;

    // The fans the ring's group seats open, layer by layer, slot by slot.
    static std::vector<DuziExpansion> allExpansions(const DuziViewContext& context);
    // One fan's stack of layers with `hovered` item lit, played `elapsed` seconds into its arrival (or
    // its departure when not inserting).
    static DuziDesignDrawing fanLayer(const DuziViewContext& context, const DuziExpansion& fan, std::optional<int> hovered,
                                      bool inserting = true, double elapsed = 1e9);
    // The glyphs of one fan's items.
    static DuziDesignDrawing fanGlyphs(const DuziViewContext& context, const DuziExpansion& fan, std::optional<int> hovered,
                                       bool inserting = true, double elapsed = 1e9);
    // The fans whose items are labelled now: on the live ring the fans still leaving, whose labels fade
    // out with their items, then the shown one, whose labels come in with its items; in the preview the
    // shown fan, whole. Each item's opacity is its label's now (DuziFanItems::labelOpacity).
    struct LabelledFan {
        DuziExpansion fan;
        std::vector<double> itemOpacity;
        bool leaving = false;
    };
    static std::vector<LabelledFan> labelledFans(const DuziViewContext& context);
    // The dial ratchet's turn of the ticks now, degrees (0 without motion or ratchet).
    static double dialRatchetDegrees(const DuziViewContext& context);
    // The dial marker's target: angle (degrees) and radius, or none.
    struct MarkerTarget {
        double degrees = 0;
        double radius = 0;
        friend bool operator==(const MarkerTarget&, const MarkerTarget&) = default;
    };
    static std::optional<MarkerTarget> dialMarkerTarget(const DuziViewContext& context, std::optional<int> fanItem);
};

} // namespace vorn
