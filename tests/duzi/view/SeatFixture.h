#pragma once
// Seats drawn through the design seam with the designs' real kit, and a kit that records which design
// views and modifiers a drawing asks for, so tests read the layer stack by name.
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziWedgeView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vorn::test {

class RecordingKit final : public DuziDesignPieces {
public:
    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override { return kit.paint(design, variant); }
    Path path(const DuziDesignShape& shape, Box rect) const override { return kit.path(shape, rect); }
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override
    {
        std::visit([&](const auto& v) { drawn.push_back(nameOf(v)); }, view);
        if (const auto* plate = std::get_if<DuziLiquidPlate>(&view)) plates.push_back(*plate);
        if (const auto* edge = std::get_if<DuziMetalEdge>(&view)) edges.push_back(*edge);
        return kit.draw(view, frame);
    }
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content, const DuziDesignFrame& frame) override
    {
        std::visit([&](const auto& m) { applied.push_back(nameOf(m)); }, modifier);
        return kit.apply(modifier, std::move(content), frame);
    }
    void clear()
    {
        drawn.clear();
        applied.clear();
        plates.clear();
        edges.clear();
    }
    bool drew(const std::string& name) const { return std::find(drawn.begin(), drawn.end(), name) != drawn.end(); }

    DuziDesignKit kit;
    std::vector<std::string> drawn;
    std::vector<std::string> applied;
    std::vector<DuziLiquidPlate> plates;
    std::vector<DuziMetalEdge> edges;

private:
    template <typename T>
    static std::string nameOf(const T&)
    {
        if constexpr (std::is_same_v<T, DuziChromeSeatHover>) return "chromeSeatHover";
        else if constexpr (std::is_same_v<T, DuziEdgeCentreHover>) return "edgeCentreHover";
        else if constexpr (std::is_same_v<T, DuziEdgeDiscHover>) return "edgeDiscHover";
        else if constexpr (std::is_same_v<T, DuziDialSeatHover>) return "dialSeatHover";
        else if constexpr (std::is_same_v<T, DuziSeatBloom>) return "seatBloom";
        else if constexpr (std::is_same_v<T, HaloChargeLight>) return "haloChargeLight";
        else if constexpr (std::is_same_v<T, HaloAuroraFx>) return "haloAurora";
        else if constexpr (std::is_same_v<T, HaloConceptFx>) return "haloConcept";
        else if constexpr (std::is_same_v<T, DuziLiquidPlate>) return "liquidPlate";
        else if constexpr (std::is_same_v<T, DuziMetalEdge>) return "metalEdge";
        else if constexpr (std::is_same_v<T, DuziGlowDisc>) return "glowDisc";
        else if constexpr (std::is_same_v<T, DuziContactShadow>) return "contactShadow";
        else if constexpr (std::is_same_v<T, DuziGlassChrome>) return "glassChrome";
        else if constexpr (std::is_same_v<T, HaloGlassSquashLayers>) return "haloGlassSquash";
        else if constexpr (std::is_same_v<T, HaloChargeSquashSmooth>) return "haloChargeSquash";
        else if constexpr (std::is_same_v<T, DuziSignatureSeat>) return "signatureSeat";
        else if constexpr (std::is_same_v<T, DuziSignaturePlate>) return "signaturePlate";
        else if constexpr (std::is_same_v<T, DuziBootLamp>) return "bootLamp";
        else if constexpr (std::is_same_v<T, DuziTraceLine>) return "traceLine";
        else if constexpr (std::is_same_v<T, DuziDialTicks>) return "dialTicks";
        else return "other";
    }
};

// One seat of the first layer of an eight-seat ring, 300 points square, as a ring builder fills it.
inline DuziWedgeView seatOf(DuziThemeKind design, DuziGlassKind glass = DuziGlassKind::none, bool dark = true)
{
    DuziWedgeView w;
    w.appearance = DuziAppearance::standard(design);
    w.appearance.liquidGlass = glass != DuziGlassKind::none;
    w.appearance.trueLiquidGlass = glass == DuziGlassKind::liquid;
    w.appearance.palette = dark ? DuziPalette::dark : DuziPalette::light;
    w.side = 300;
    w.theme = design;
    w.isOnGlass = true;
    DuziDesignKit kit;
    w.paint = kit.paint(design, dark ? DuziPaintVariant::dark : DuziPaintVariant::light);
    w.shape.kind = DuziSlotShape::Sector{6};
    w.shape.startAngle = -1.9635;
    w.shape.endAngle = -1.1781;
    w.shape.innerRadius = 60;
    w.shape.outerRadius = 110;
    w.scale = 1;
    w.iconOffset = {0, -85};
    w.identity = "seat|0.0";
    return w;
}

// Every group's opacity and every shape's fill, depth first, for reading drawn values.
inline void collectShapes(const Layer& layer, std::vector<const ShapeLayer*>& out)
{
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) out.push_back(shape);
    if (const auto* group = layer.group())
        for (const Layer& child : group->children) collectShapes(child, out);
}

} // namespace vorn::test

#include "base/FakeScheduler.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewState.h"
#include "platform/fake/MemoryDefaults.h"

#include <memory>

namespace vorn::test {

// A ring view over the fake scheduler, the designs' kit and a defaults database in memory.
struct KitWorld {
    FakeScheduler scheduler{100};
    RecordingKit pieces;
    MemoryDefaults defaults;
    std::unique_ptr<DuziViewState> state;

    KitWorld()
    {
        DuziViewServices services{scheduler, pieces};
        services.defaults = &defaults;
        state = std::make_unique<DuziViewState>(services);
    }
    void show(DuziView view) { DuziViewHandlers::update(*state, std::move(view)); }
    DuziViewContext context() { return DuziViewContext::make(*state->view(), *state, scheduler.now()); }
};

inline DuziAppearance looked(DuziThemeKind design, DuziGlassKind glass, DuziPalette palette)
{
    DuziAppearance a = DuziAppearance::standard(design);
    a.palette = palette;
    a.liquidGlass = glass != DuziGlassKind::none;
    a.trueLiquidGlass = glass == DuziGlassKind::liquid;
    return a;
}

} // namespace vorn::test
