#include "duzi/view/DuziHubGlyphLayers.h"

#include "duzi/panel/DuziPointerLight.h"
#include "duzi/view/DuziCloseGlyph.h"
#include "duzi/view/DuziGlyphLayers.h"
#include "duzi/view/DuziHub.h"
#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/DuziSeatLabels.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

Rgba withAlpha(Rgba c, double a) { return {c.red, c.green, c.blue, c.alpha * a}; }
Rgba blend(Rgba from, Rgba to, double t)
{
    return {from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
            from.blue + (to.blue - from.blue) * t, from.alpha + (to.alpha - from.alpha) * t};
}

std::optional<DuziSlotIndex> hoveredSeat(const DuziViewContext& c)
{
    if (c.look.hovered) return c.look.hovered;
    if (c.view.isPreview) return c.state.previewHover;
    return std::nullopt;
}

bool haloGlowHover(const DuziViewContext& c)
{
    return c.design() == DuziThemeKind::halo && c.look.appearance.hoverLook == DuziHoverLook::glow;
}

} // namespace

Layer DuziHubGlyphLayers::hubBody(const DuziViewContext& c, double diameter, double centreGlass)
{
    return DuziHub::hubBody(c, diameter, centreGlass);
}

std::optional<Layer> DuziHubGlyphLayers::hubSheen(const DuziViewContext& c, double size) { return DuziHub::hubSheen(c, size); }

std::optional<Layer> DuziHubGlyphLayers::hubShade(const DuziViewContext& c, double size) { return DuziHub::hubShade(c, size); }

std::pair<Rgba, Rgba> DuziHubGlyphLayers::closeInkAndEdge(const DuziViewContext& c)
{
    constexpr Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};
    const DuziViewLook& look = c.look;
    if (look.lightObsidianOrHaloGlass()) {
        if (look.hubHovered && !look.haloPlainGlowHover()) return {white, black};
        return {black, white};
    }
    const bool liquidDark = look.usesLiquidGlass() && !look.lightFrostGlass();
    const Rgba ink = liquidDark ? white : c.paint().hubInk;
    const Rgba edge = (c.paint().isDark || liquidDark) ? black : white;
    return {ink, edge};
}

Layer DuziHubGlyphLayers::closeGlyph(const DuziViewContext& c)
{
    const DuziViewLook& look = c.look;
    const double s = c.scale();
    DuziCloseGlyph glyph;
    glyph.design = look.design() == DuziThemeKind::solaris ? DuziThemeKind::original : look.design();
    std::tie(glyph.ink, glyph.edge) = closeInkAndEdge(c);
    glyph.reach = 5.5 * s;
    glyph.lineWidth = 1.8 * s;
    glyph.isHovered = look.hubHovered;
    glyph.arrived = c.view.isPreview ? c.state.previewPhase == DuziArrivalPhase::shown : c.state.hasAppeared;
    glyph.closing = c.view.isPreview ? c.state.previewPhase == DuziArrivalPhase::leaving : c.view.isClosing;
    const auto highlight = c.motion.highlight();
    glyph.animated = highlight.has_value();

    // Which change the poses travel with: the reveal or close when the revealed flag changed, else the hover.
    const DuziCloseGlyph::Look row = DuziCloseGlyph::look(glyph.design);
    const std::string key = "close|";
    auto& revealedFlag = c.state.levels.try_emplace(c.look.lookKey() + "|close.revealed", Animated<double>(glyph.revealed() ? 1 : 0)).first->second;
    auto& hoverFlag = c.state.levels.try_emplace(c.look.lookKey() + "|close.hovered", Animated<double>(glyph.isHovered ? 1 : 0)).first->second;
    const bool revealChanged = revealedFlag.target() != (glyph.revealed() ? 1 : 0);
    const bool hoverChanged = hoverFlag.target() != (glyph.isHovered ? 1 : 0);
    revealedFlag.reset(glyph.revealed() ? 1 : 0);
    hoverFlag.reset(glyph.isHovered ? 1 : 0);
    auto& redrawClock = c.state.levels.try_emplace(c.look.lookKey() + "|close.redraw", Animated<double>(1)).first->second;
    if (hoverChanged && glyph.isHovered && row.hoverRedraw) {
        redrawClock.reset(0);
        redrawClock.set(1, c.t, Transaction::animated(Animation::linear(0.5)));
    }
    const double elapsed = redrawClock.value(c.t) * 0.5;

    const DuziCloseGlyph::Pose target = glyph.pose();
    // The arms' levels are named as lookLevel names them; the names are written into one buffer, not
    // made afresh for each of the arms' 28 levels every frame.
    std::string role = c.look.lookKey() + "|close.arm";
    const std::size_t armAt = role.size();
    std::array<DuziCloseGlyph::Pose, 4> poses;
    std::array<DuziCloseGlyph::ArmPose, 4> arms;
    std::array<double, 4> redraws{};
    for (int i = 0; i < 4; ++i) {
        std::optional<Animation> animation;
        if (glyph.animated) {
            if (revealChanged)
                animation = glyph.revealed() ? row.reveal.delayed(row.revealDelays[static_cast<std::size_t>(i)])
                                             : row.close.delayed(row.closeDelays[static_cast<std::size_t>(i)]);
            else if (hoverChanged)
                animation = row.hover.delayed(row.hoverDelays[static_cast<std::size_t>(i)]);
        }
        role.resize(armAt);
        role += static_cast<char>('0' + i);
        role += '.';
        const std::size_t fieldAt = role.size();
        const auto follow = [&](const char* field, double value) {
            role.resize(fieldAt);
            role += field;
            return DuziViewLevels::level(c, role, value, animation);
        };
        DuziCloseGlyph::Pose& p = poses[static_cast<std::size_t>(i)];
        p.rotation = follow("rotation", target.rotation);
        p.scale = follow("scale", target.scale);
        p.weight = follow("weight", target.weight);
        p.opacity = follow("opacity", target.opacity);
        p.trim = follow("trim", target.trim);
        const DuziCloseGlyph::ArmPose a = glyph.arm(i);
        DuziCloseGlyph::ArmPose& moved = arms[static_cast<std::size_t>(i)];
        moved.reachFactor = follow("reach", a.reachFactor);
        moved.shear = follow("shear", a.shear);
        moved.split = follow("split", a.split);
        moved.opacity = follow("dim", a.opacity);
        redraws[static_cast<std::size_t>(i)] = glyph.redraw(i, elapsed);
    }
    Layer drawn = glyph.layer(c.centre(), poses, arms, redraws);

    // The hub's hover looks on the glyph: prism fringes, focus and magnet glows, the pressed look,
    // the chrome design's lights and the dark edge on light liquid glass.
    const double h = std::max(look.appearance.hoverGloss, 0.0);
    const auto [p1, p2] = prismColours(look.appearance, look.pointerLightColour());
    const Rgba light = look.pointerLightColour();
    std::vector<Shadow> shadows;
    if (look.centrePrismHover()) {
        const double near = std::min(h * 0.85 / 0.6, 1.0), far = std::min(h * 0.55 / 0.6, 1.0);
        const double shift = (h * 1.1 / 0.6 + 0.5) * s;
        shadows.push_back({withAlpha(p1, near), 0, {-shift, 0}});
        shadows.push_back({withAlpha(p2, near), 0, {shift, 0}});
        shadows.push_back({withAlpha(p1, far), 4.5 * s, {-1.6 * s, 0}});
        shadows.push_back({withAlpha(p2, far), 4.5 * s, {1.6 * s, 0}});
    }
    if (look.centreFocusOrMagnetHover()) {
        shadows.push_back({withAlpha(light, h >= 0.05 ? std::min(h, 1.0) * 0.85 : 0.0425), 5 * s, {0, 0}});
        shadows.push_back({withAlpha(light, h >= 0.05 ? std::min(h, 1.0) * 0.45 : 0.0225), 11 * s, {0, 0}});
    }
    drawn = withShadows(std::move(drawn), shadows);
    const Vec2 centre = c.centre();
    const double prism = DuziViewLevels::lookLevel(c, "close.prism", look.centrePrismHover() ? 1.05 : 1, Animation::easeOut(0.16));
    const bool pressed = look.originalGlowHover() && look.hubHovered;
    const double press = DuziViewLevels::lookLevel(c, "close.press", pressed ? 1 : 0, Animation::timingCurve(0.2, 0.7, 0.2, 1.0, 0.5));
    GroupLayer posed;
    const double scale = prism * (1 - 0.07 * press);
    posed.transform = AffineTransform::scalingAbout(centre, scale).then(AffineTransform::translation(0, 1.6 * s * press));
    posed.children.push_back(std::move(drawn));
    Layer out = std::move(posed);
    std::vector<Shadow> chrome;
    const bool isChrome = look.design() == DuziThemeKind::chrome;
    if (isChrome && !look.usesLiquidGlass() && c.paint().isDark) chrome.push_back({Rgba{0, 0, 0, 0.85}, 1.3 * s, {0, 0}});
    if (isChrome && look.hubHovered) {
        chrome.push_back({Rgba{1, 1, 1, 0.55}, 2.8 * s, {0, 0}});
        chrome.push_back({Rgba{1, 1, 1, 0.4}, 8 * s, {0, 0}});
    }
    if (look.usesLiquidGlass() && !look.lightFrostGlass() && !c.paint().isDark) chrome.push_back({Rgba{0, 0, 0, 0.55}, 1 * s, {0, 0}});
    out = withShadows(std::move(out), chrome);
    GroupLayer keyed;
    keyed.key = "close|" + c.view.group.id.toString() + "|" + look.lookKey() + "|" + std::to_string(s) +
                (look.hubHovered ? "|lit" : "|rest");
    keyed.children.push_back(std::move(out));
    return keyed;
}

DuziHubGlyphLayers::Glow DuziHubGlyphLayers::hoverGlowMeasures(const DuziViewContext& c)
{
    const DuziAppearance& a = c.look.appearance;
    Glow glow;
    glow.strength = std::clamp(a.hoverGloss * (c.paint().isDark ? 1.2 : 0.85), 0.0, 1.0);
    glow.spread = std::clamp(a.glowSpread, 0.0, 1.0);
    const double g = std::clamp(a.glowSize, 0.2, 2.5) * (c.geometry.layerThickness * 0.62 + glow.spread * 26 * c.scale());
    glow.radius = c.look.ceramicGlowScale() * c.look.designGlowScale() * g * 1.22;
    return glow;
}

std::string DuziHubGlyphLayers::glowIdentity(const DuziViewContext& c)
{
    if (c.look.hubHovered) return "centre";
    auto seat = hoveredSeat(c);
    if (!seat && c.view.isPreview && c.design() != DuziThemeKind::ceramic) seat = c.view.selected;
    if (!seat) return "none";
    return std::to_string(seat->layer) + "." + std::to_string(seat->slot);
}

std::optional<Layer> DuziHubGlyphLayers::hoverGlowLayer(const DuziViewContext& c)
{
    auto seat = hoveredSeat(c);
    if (!seat && c.view.isPreview && c.design() != DuziThemeKind::ceramic) seat = c.view.selected;
    const Glow glow = hoverGlowMeasures(c);
    auto lit = DuziSeatLayers::hoverGlow(c, seat, c.look.hubHovered, glow.strength, glow.spread, glow.radius);
    if (!lit) return lit;
    // What it draws changes only with the seat or hub it lights: kept, a frame composites it instead of
    // filling its gradients and its mask again.
    GroupLayer kept;
    kept.key = "hoverGlow|" + c.view.group.id.toString() + "|" + c.look.lookKey() + "|" + glowIdentity(c);
    kept.children.push_back(std::move(*lit));
    return Layer(std::move(kept));
}

std::optional<Layer> DuziHubGlyphLayers::pointerGlow(const DuziViewContext& c)
{
    const DuziAppearance& a = c.look.appearance;
    if (!c.view.pointerLight || !(a.pointerLight > 0.001) || !c.view.pointerLight->point()) return std::nullopt;
    const DuziPoint at = *c.view.pointerLight->point();
    const double radius = c.geometry.pointerGlowRadius(a);
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(radius > 0)) return std::nullopt;
    DuziGlowDisc disc{c.look.pointerLightColour(), std::min(a.pointerLight, 1.0), std::clamp(a.glowSpread, 0.0, 1.0), radius};
    GroupLayer placed;
    placed.transform = AffineTransform::translation(c.centre().x + at.x - radius, c.centre().y + at.y - radius);
    placed.children.push_back(c.pieces().draw(disc, c.frame).layer);
    return Layer(std::move(placed));
}

std::optional<Layer> DuziHubGlyphLayers::sunkRimLight(const DuziViewContext& c)
{
    if (c.design() != DuziThemeKind::original || c.look.appearance.liquidGlass || !c.view.pointerLight) return std::nullopt;
    DuziSunkRimLight light;
    light.light = c.view.pointerLight;
    light.scale = c.scale();
    light.canvas = c.geometry.frameSize();
    light.ink = c.paint().isDark ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1};
    if (c.look.hubHovered) {
        light.circle = c.geometry.centerRadius;
    } else {
        const auto seat = hoveredSeat(c);
        if (!seat) return std::nullopt;
        const auto shape = DuziSeatPlacement::seatShape(c, static_cast<int>(seat->layer), static_cast<int>(seat->slot));
        if (!shape) return std::nullopt;
        light.outline = *shape;
        if (const auto point = DuziSeatPlacement::seatPoint(c, static_cast<int>(seat->layer), static_cast<int>(seat->slot))) {
            const double lift = seat->layer >= 0 ? c.scale() * DuziViewPlacement::slotLabelSize(c.look) : 0;
            light.anchor = {point->x, point->y - lift};
        }
    }
    return c.pieces().draw(light, c.frame).layer;
}

std::vector<std::pair<DuziSlotShape, double>> DuziHubGlyphLayers::echoSeats(const DuziViewContext& c)
{
    std::vector<std::pair<DuziSlotShape, double>> seats;
    if (c.look.hubHovered) {
        for (const DuziSlotShape& shape : DuziSeatPlacement::allSeatShapes(c)) {
            double phi = std::remainder((shape.startAngle + shape.endAngle) / 2 + std::numbers::pi / 2, 2 * std::numbers::pi);
            if (phi <= -std::numbers::pi) phi += 2 * std::numbers::pi;
            seats.emplace_back(shape, std::abs(phi) / std::numbers::pi * 0.3 + 0.38);
        }
        return seats;
    }
    const auto seat = hoveredSeat(c);
    if (!seat || seat->layer < 0 || seat->layer >= static_cast<int>(c.view.group.layers.size())) return seats;
    const int n = static_cast<int>(c.view.group.layers[static_cast<std::size_t>(seat->layer)].slots.size());
    if (n < 2 || seat->slot < 0 || seat->slot >= n) return seats;
    for (int j = 0; j < n; ++j) {
        if (j == seat->slot) continue;
        const auto shape = DuziSeatPlacement::seatShape(c, static_cast<int>(seat->layer), j);
        if (!shape) continue;
        const int k = std::abs(j - static_cast<int>(seat->slot));
        seats.emplace_back(*shape, std::min(k, n - k) * 0.11 + 0.38);
    }
    return seats;
}

std::optional<DuziDesignDrawing> DuziHubGlyphLayers::haloEcho(const DuziViewContext& c)
{
    if (!haloGlowHover(c)) return std::nullopt;
    auto seats = echoSeats(c);
    if (seats.empty()) return std::nullopt;
    HaloChargeEcho echo;
    echo.seats = std::move(seats);
    echo.side = c.geometry.size();
    echo.scale = c.scale();
    const auto choice = c.look.appearance.glowColour;
    echo.colour = (choice == DuziGlowColour::slot || choice == DuziGlowColour::blue)
                      ? Rgba{0.9, 0.94, 1.0, 1}
                      : blend(Rgba{1, 1, 1, 1}, DuziSeatLayers::glowColour(c), 0.45);
    echo.identity = c.look.hubHovered ? "centre" : glowIdentity(c);
    const double side = c.geometry.size();
    GroupLayer placed;
    placed.transform = AffineTransform::translation(c.centre().x - side / 2, c.centre().y - side / 2);
    DuziDesignDrawing drawing = c.pieces().draw(echo, c.frame);
    placed.children.push_back(std::move(drawing.layer));
    drawing.layer = Layer(std::move(placed));
    return drawing;
}

std::optional<Layer> DuziHubGlyphLayers::selectedHighlight(const DuziViewContext& c)
{
    if (!c.view.isPreview || !c.view.selected || c.design() == DuziThemeKind::solaris) return std::nullopt;
    const DuziSlotIndex seat = *c.view.selected;
    if (c.design() == DuziThemeKind::ceramic) {
        const auto point = DuziSeatPlacement::seatPoint(c, static_cast<int>(seat.layer), static_cast<int>(seat.slot));
        if (!point) return std::nullopt;
        const Glow glow = hoverGlowMeasures(c);
        const double radius = glow.radius / (c.look.ceramicGlowScale() * 1.22);
        DuziGlowDisc disc{c.paint().isDark ? Rgba{1, 1, 1, 0.85} : Rgba{0, 0, 0, 0.85}, 1, glow.spread, radius};
        GroupLayer placed;
        placed.transform = AffineTransform::translation(c.centre().x + point->x - radius, c.centre().y + point->y - radius);
        placed.children.push_back(c.pieces().draw(disc, c.frame).layer);
        return Layer(std::move(placed));
    }
    // The other designs light the selected seat's outline: the dial marker's ring on the dial, a soft
    // glow with a rim light elsewhere.
    if (seat.layer < 0) return std::nullopt;
    const auto shape = DuziSeatPlacement::seatShape(c, static_cast<int>(seat.layer), static_cast<int>(seat.slot));
    if (!shape) return std::nullopt;
    return DuziSeatLayers::selectionHighlight(c, *shape);
}

Layer DuziHubGlyphLayers::glyphLayer(const DuziViewContext& c)
{
    // Before the ring first appears (the panel's prewarm draws it once), the hovered looks are warmed
    // too, so no glyph reads a file once the ring is under the pointer.
    if (!c.state.hasAppeared) DuziGlyphLayers::prewarm(c, DuziIconCaches::shared());
    return DuziGlyphLayers::glyphLayer(c, DuziIconCaches::shared());
}

std::optional<DuziNameCaption::Built> DuziHubGlyphLayers::caption(const DuziViewContext& c)
{
    return DuziNameCaption::overlay(c);
}

std::optional<Layer> DuziHubGlyphLayers::slotLabels(const DuziViewContext& c) { return DuziSeatLabels::layer(c); }

} // namespace vorn
