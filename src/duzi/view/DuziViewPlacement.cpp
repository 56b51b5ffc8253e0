/*
 * Turns the ring's look and configuration into positions: the geometry first, then, from the
 * geometry in the context, a seat's band, and from that band its outline. The arrival pose is
 * worked out separately and stays the shown pose unless the seat is away and the design moves
 * without a signature effect. Solaris takes branches of its own because its seats follow a shared
 * clock, which `geometry` moves on, so calling that method changes state.
 */
#include "duzi/view/DuziViewPlacement.h"

#include "duzi/designs/DuziDesigns.h"
#include "duzi/panel/SolarisLayout.h"
#include "duzi/view/DuziViewContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double kSolarisMoonRadius = 15.75;

bool seatAway(const DuziViewContext& c)
{
    if (c.view.isPreview) {
        switch (c.state.previewPhase) {
        case DuziArrivalPhase::hidden: return true;
        case DuziArrivalPhase::leaving: return c.profile().reversesOnClose && c.look.designMoves;
        case DuziArrivalPhase::shown: return false;
        }
    }
    return c.view.isLeaving || !c.state.hasAppeared;
}

double hiddenScale(const DuziDesignProfile& p, int layer)
{
    // The floor of 0.2 also keeps the division by layer 0's scale in `seatArrivalPose` away from
    // zero. With openScale 0.5 and a step of 0.1, layer 4 would come to 0.1 and gets 0.2.
    return std::max(p.openScale - p.layerScaleStep * layer, 0.2);
}

double hiddenRotation(const DuziDesignProfile& p, int layer)
{
    // With openRotation 10, layerRotation 5 and alternation on, layer 1 gives -15 and layer 2
    // gives 20.
    const double q = p.openRotation + p.layerRotation * layer;
    return p.layerAlternates && layer % 2 == 1 ? -q : q;
}

} // namespace

DuziGeometry DuziViewPlacement::geometry(const DuziView& view, const DuziViewLook& look, double mediaTime)
{
    DuziConfiguration shown = view.config;
    shown.appearance = look.appearance; // its centre size is already the configuration's own
    const int reference = view.group.layers.empty() ? 0 : static_cast<int>(view.group.layers.back().slots.size());
    DuziGeometry g(static_cast<int>(view.group.layers.size()), shown, reference);
    g.expansionReferenceSlots = reference;
    if (g.isSolaris) {
        // The preview asks for a clock of its own, so pausing it below does not stop a live ring's
        // orbit.
        SolarisClock& clock = view.isPreview ? SolarisClock::preview() : SolarisClock::live();
        g.solarisClock = &clock;
        g.solarisCounts.clear();
        for (const auto& layer : view.group.layers) g.solarisCounts.push_back(static_cast<int>(layer.slots.size()));
        if (view.isPreview) {
            g.solarisReach = g.centerRadius + g.centerGap + g.layerPitch() * (g.layerCount - 1) + g.layerThickness +
                             g.outerPadding + 34 * g.scale - kSolarisMoonRadius * g.scale;
            clock.paused = true;
        } else {
            clock.paused = look.hovered.has_value();
        }
        clock.advance(mediaTime);
    }
    return g;
}

DuziSeatBand DuziViewPlacement::seatBand(const DuziViewContext& c, int layer, int slot, int count)
{
    const DuziGeometry& g = c.geometry;
    if (g.isSolaris) {
        const DuziPolar polar = g.seatPolar(layer, slot, count, false);
        return {polar.degrees - 90, polar.degrees - 90, polar.radius, polar.radius};
    }
    double inner = g.centerRadius + g.centerGap + g.layerPitch() * layer;
    double outer = inner + g.layerThickness;
    if (c.design() == DuziThemeKind::dial && layer == 0) inner = g.centerRadius + 3.5 * g.scale;
    // A layer without seats has no band (it would otherwise be unbounded).
    if (count <= 0) return {-90, -90, inner, outer};
    // Slot angles count clockwise from twelve o'clock, and the 90 taken off below turns them into
    // drawing angles. With 8 seats, slot 0 spans -112.5 to -67.5; on a staggered odd layer it
    // moves on by half a seat, to -90 to -45.
    double centre = slot * 360.0 / count;
    if (g.staggersLayers && layer % 2 == 1) centre += 180.0 / count;
    const double half = 180.0 / count;
    return {centre - half - 90, centre + half - 90, inner, outer};
}

DuziSlotShape DuziViewPlacement::seatOutline(const DuziViewContext& c, int variant, const DuziSeatBand& band)
{
    const DuziGeometry& g = c.geometry;
    DuziSlotShape shape;
    shape.startAngle = band.startAngle * std::numbers::pi / 180;
    shape.endAngle = band.endAngle * std::numbers::pi / 180;
    shape.innerRadius = band.innerRadius;
    shape.outerRadius = band.outerRadius;
    shape.centreRadius = 1.4 * g.centerRadius;
    shape.hairline = -g.scale;
    switch (c.design()) {
    case DuziThemeKind::solaris:
        shape.kind = DuziSlotShape::Lozenge{variant, kSolarisMoonRadius * g.scale};
        shape.centreRadius = 0;
        shape.hairline = 1.5;
        break;
    case DuziThemeKind::obsidian: {
        const int first = c.view.group.layers.empty() ? 0 : static_cast<int>(c.view.group.layers.front().slots.size());
        shape.kind = DuziSlotShape::Lozenge{variant, g.satelliteRadius(first)};
        break;
    }
    case DuziThemeKind::original:
    case DuziThemeKind::ceramic: shape.kind = DuziSlotShape::Sector{g.wedgeCornerRadius}; break;
    case DuziThemeKind::chrome:
        shape.kind = DuziSlotShape::Sector{0};
        shape.followsCentre = std::abs(band.innerRadius - (g.centerRadius + g.centerGap)) <= 0.5;
        break;
    case DuziThemeKind::dial: shape.kind = DuziSlotShape::Sector{0}; break;
    case DuziThemeKind::console:
        shape.kind = DuziSlotShape::Sector{c.look.usesLiquidGlass() ? 0 : 1.4 * g.scale};
        break;
    case DuziThemeKind::halo: shape.kind = DuziSlotShape::Capsule{}; break;
    }
    return shape;
}

DuziPose DuziViewPlacement::seatArrivalPose(const DuziViewContext& c, int layer, int slot, int count, bool withGeometry)
{
    if (!seatAway(c)) return DuziPose::shown();
    const DuziDesignProfile& p = c.profile();
    if (c.look.designMoves && p.signature != DuziSignature::none) return DuziPose::shown();
    if (!c.look.designMoves) return DuziPose::shown();
    DuziPose pose;
    // Scale and rotation are taken relative to layer 0, so layer 0 gets 1 and 0 here and the
    // layers outside it just their difference. Hidden scales of 0.8 for layer 0 and 0.6 for layer
    // 2 give layer 2 a factor of 0.75.
    pose.scale = hiddenScale(p, layer) / hiddenScale(p, 0);
    pose.rotation = hiddenRotation(p, layer) - hiddenRotation(p, 0);
    std::optional<double> angle;
    if (p.slotCollapse != DuziSlotCollapse::none && withGeometry)
        angle = c.geometry.seatPolar(layer, slot, count, true).degrees;
    const DuziSeatStartPose start = p.slotPose(slot, count, angle);
    pose.scale *= start.scale;
    pose.rotation += start.rotation;
    if (p.layerTurns != 0) {
        const int track = c.design() == DuziThemeKind::solaris ? SolarisLayout::place(slot, count).track : 0;
        const int last = static_cast<int>(c.view.group.layers.size()) - 1;
        // Inner layers make more turns than outer ones, up to a factor of 4. With three layers and
        // track 0, layer 2 gets k = 2, while layers 1 and 0 would get 5 and 8 and are held at 4.
        const double k = std::clamp(3.0 * (last - layer) + 2 - track, 0.0, 4.0);
        pose.rotation -= 360 * p.layerTurns * k;
    }
    return pose;
}

double DuziViewPlacement::slotLabelSize(const DuziViewLook& look)
{
    const auto d = look.design();
    const bool named = d == DuziThemeKind::original || d == DuziThemeKind::chrome || d == DuziThemeKind::ceramic ||
                       d == DuziThemeKind::console || d == DuziThemeKind::dial;
    if (!named || look.appearance.showsSlotLabels != true) return 0;
    const double x = look.appearance.labelScale;
    // Below 2 the size grows with the scale, at 4.588 for a scale of 1; from 2 on it stays at
    // 9.176, the value the formula reaches there, so there is no jump. Scales under 0.6 count as
    // 0.6.
    return x < 2 ? std::max(x, 0.6) * 7.4 * 0.62 : 9.176;
}

Path DuziViewPlacement::previewHitShape(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const double side = g.frameSize();
    if (c.design() != DuziThemeKind::solaris) return Path::rect({0, 0, side, side});
    const double reach = g.centerRadius + g.centerGap + g.layerPitch() * (g.layerCount - 1) + g.layerThickness +
                         g.outerPadding + 44 * g.scale;
    // The square is centred in the frame: side 400 and reach 150 give an inset of 50 and a width
    // of 300. A reach beyond half the side gives inset 0, so the shape does not leave the frame.
    const double inset = std::max(0.0, side / 2 - reach);
    return Path::rect({inset, inset, side - 2 * inset, side - 2 * inset});
}

} // namespace vorn
