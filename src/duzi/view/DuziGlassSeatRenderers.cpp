// The seat surfaces of the original, Solaris, obsidian and halo designs (spot, generic, obsidian and
// halo seats) and the hover looks that seats draw themselves.
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziGrainTexture.h"
#include "duzi/view/DuziSeatGlass.h"
#include "duzi/view/DuziSeatRenderers.h"
#include "duzi/view/DuziSeatStrokes.h"

#include <cmath>

namespace vorn {

using namespace seatdraw;

namespace {

// The highlight fill's stops, following hoverGloss when lit.
std::vector<GradientStop> sheenStops(bool s, double g)
{
    // At full gloss the lit top stop is 0.38 and the second 0.13. At zero gloss they fall to 0.08
    // and 0.03, so a lit seat then has a fainter top than the fixed 0.115 of a resting one.
    if (s) return whiteStops({{0, 0.3 * g + 0.08}, {0.32, 0.1 * g + 0.03}, {0.64, 0.04}, {1.0, 0.08}});
    return whiteStops({{0, 0.115}, {0.32, 0.032}, {0.64, 0.008}, {1.0, 0.022}});
}

// Wraps the content in one more group, so that the shadow is cast by the finished seat as a whole
// and not by each layer in it. Without a shadow the group is still made and changes nothing.
Layer withShadow(Layer content, std::optional<Shadow> shadow, bool compositing = false)
{
    GroupLayer group;
    group.children.push_back(std::move(content));
    group.shadow = shadow;
    group.compositingGroup = compositing;
    return group;
}

// Averages the channels and makes the result opaque, whatever the two alphas were. A channel that
// is not a number would pass straight through, which is why genericSeat tests both colours first.
Rgba mid(const Rgba& a, const Rgba& b)
{
    return {(a.red + b.red) / 2, (a.green + b.green) / 2, (a.blue + b.blue) / 2, 1};
}

bool finiteColour(const Rgba& c)
{
    return std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue) && std::isfinite(c.alpha);
}

} // namespace

Layer DuziSeatSurface::plateLayer() const
{
    // A seat without a plate gives an empty layer, so callers test the plate themselves to keep an
    // empty child out of their group.
    if (!plate) return Layer{};
    return frame.pieces.draw(*plate, frame.frame).layer;
}

Layer DuziSeatRenderers::spotSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const bool s = w.lit();
    const double g = w.appearance.hoverGloss;
    // Highlight and rim are built in both states and only their opacity switches between 0 and 1,
    // so the group keeps the same children in the same order whether the seat is lit or not.
    const bool shows = s && !w.haloGlowConcept();
    GroupLayer group;
    if (f.plate) group.children.push_back(f.plateLayer());
    GroupLayer highlight;
    highlight.clip = f.outline;
    highlight.opacity = shows ? 1 : 0;
    highlight.children.push_back(filled(f.outline, vertical(sheenStops(s, g), w.side)));
    group.children.push_back(std::move(highlight));
    // The rim's second and last stops follow this value: 0.13 at full gloss makes them 0.35 and
    // 0.33, while the resting 0.032 makes them 0.252 and 0.232.
    const double t = s ? 0.1 * g + 0.03 : 0.032;
    Layer rim = clippedStroke(f.outline,
                              vertical(whiteStops({{0, 0.45 * g + 0.55}, {0.24, t + 0.22}, {0.56, 0.1 * g + 0.08}, {1.0, t + 0.2}}),
                                       w.side),
                              1.5 * w.scale);
    // This fade and the one on the next line multiply, so the metalV2 palette hides the rim even
    // while the seat is lit.
    rim = faded(std::move(rim), w.appearance.palette == DuziPalette::metalV2 ? 0 : 1);
    group.children.push_back(faded(std::move(rim), shows ? 1 : 0));
    std::optional<Shadow> shadow;
    if (w.selectionShown())
        shadow = Shadow{black(w.appearance.theme == DuziThemeKind::chrome ? 0 : 0.35), 2 * w.scale, {0, 1}};
    return withShadow(std::move(group), shadow);
}

// Dark paint stacks a glass body, sheen, shade and rim and may cast a shadow. Light paint takes
// the shorter path at the end: a face gradient, an accent wash and a hairline, with no glass and
// no shadow.
Layer DuziSeatRenderers::genericSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const bool s = w.lit();
    const double g = w.appearance.hoverGloss;
    const auto box = w.gradientBox(f.pieces());
    // One start and end serve the sheen, the rim and the light face, so their gradients run in the
    // same direction across the seat.
    const Vec2 start = w.gradientStart(box);
    const Vec2 end = w.gradientEnd(box);
    const double a = w.appearance.groupMatchesDuzi ? w.appearance.glass : w.appearance.groupGlass;
    const bool metal = w.appearance.palette == DuziPalette::metalV2;
    if (w.paint.isDark) {
        Rgba fill = w.paint.discTop;
        const bool solarisMid = w.appearance.theme == DuziThemeKind::solaris && !w.liquid() &&
                                finiteColour(w.paint.discTop) && finiteColour(w.paint.discBottom);
        // The order of these cases matters. The Solaris average wins outside liquid glass, even
        // for a seat on glass. Next, a seat on glass or following the ring's gradient gets a clear
        // fill so that what lies below shows. Only other liquid seats get the darkening that grows
        // with the glass amount, 0.21 at 0.5 and 0.38 at 1. The rest keep the disc's top colour.
        if (solarisMid) fill = mid(w.paint.discTop, w.paint.discBottom);
        else if (w.liquid() || w.isOnGlass || w.followsRingGradient())
            fill = black(w.isOnGlass || w.followsRingGradient() ? 0 : 0.34 * a + 0.04);
        DuziDesignDrawing body{filled(f.outline, fill), false, std::nullopt};
        DuziSeatGlass glass;
        // The same two conditions that clear the fill above also turn the seat's own glass off, so
        // such a seat does not lay a second glass over the one it rests on.
        glass.isOn = w.liquid() && !w.isOnGlass && !w.followsRingGradient();
        glass.shape = f.outline;
        glass.isHovering = s;
        glass.isPreview = !w.liquid();
        glass.inWindow = w.isPreview;
        body = glass.body(std::move(body), f.pieces(), f.frame.frame);
        GroupLayer group;
        // Body, sheen, shade and rim: room for all four spares the list's regrowth on every frame.
        group.children.reserve(4);
        group.children.push_back(std::move(body.layer));
        GroupLayer sheen;
        sheen.clip = f.outline;
        sheen.children.push_back(filled(f.outline, between(sheenStops(s, g), start, end, w.side)));
        group.children.push_back(std::move(sheen));
        if (!metal) {
            // The dark shade is wider than the light rim and goes in first, so the rim stays
            // bright on top of it and the shade shows only along its inner side.
            group.children.push_back(
                clippedStroke(f.outline, vertical({{0, black(0.38)}, {1, black(0.14)}}, w.side), 3.5 * w.scale));
            const auto stops = s ? whiteStops({{0, 0.45 * g + 0.55}, {0.24, 0.3 * g + 0.22}, {0.56, 0.1 * g + 0.08}, {1.0, 0.3 * g + 0.2}})
                                 : whiteStops({{0, 0.72}, {0.24, 0.26}, {0.56, 0.055}, {1.0, 0.26}});
            const double dim = w.originalGlow() && w.isHovered ? 0.12 : 1;
            // The level is named by the seat's identity, so each seat fades its rim by itself.
            // Hovering under the original glow eases it from 1 to 0.12 over half a second, and
            // leaving eases it back.
            const double level = f.frame.level(w.identity + "|lightRim", dim, Animation::easeOut(0.5));
            GroupLayer rim;
            rim.opacity = unit(level);
            rim.children.push_back(clippedStroke(f.outline, between(stops, start, end, w.side), 1.5 * w.scale));
            // The rim lies last and inside the outline: without a shadow of the whole it may as well
            // be drawn over the surface's raster, where its fade only composites. Only the original
            // glow ever fades it; otherwise it is part of the surface's own picture, one draw fewer.
            if (w.selectionShown() || !w.originalGlow()) {
                group.children.push_back(std::move(rim));
            } else {
                // The lit digit belongs in the key because the two states use different stops;
                // with one key for both, a kept picture of the wrong state could be shown. The
                // level is left out, since it is only the group's opacity.
                rim.key = w.pieceKey(std::string("lightRim|") + (s ? '1' : '0'));
                f.fadingOver.push_back(std::move(rim));
            }
        }
        group.compositingGroup = true;
        std::optional<Shadow> shadow;
        if (w.selectionShown()) shadow = Shadow{black(0.35), 2 * w.scale, {0, 1}};
        return withShadow(std::move(group), shadow);
    }
    GroupLayer group;
    group.children.reserve(3);
    // On liquid glass the face thins as the glass amount falls, from 1 at full glass to 0.55 at
    // none. Elsewhere it stays solid.
    const double faceOpacity = w.isOnGlass || !w.liquid() ? 1 : 0.45 * a + 0.55;
    group.children.push_back(faded(
        filled(f.outline, between({{0, w.paint.faceTop}, {1, w.paint.faceBottom}}, start, end, w.side)), faceOpacity));
    // The wash is transparent at rest and runs from 0.16 to 0.36 with the gloss when lit. Its
    // layer stays in place either way.
    group.children.push_back(filled(f.outline, alpha(w.paint.accent, s ? 0.2 * g + 0.16 : 0)));
    group.children.push_back(clippedStroke(f.outline, w.paint.hair, s ? 1.4 : 0.9));
    return group;
}

// Darkens the inside edge of a pale seat with a wide soft stroke and a narrower, sharper one.
// Obsidian and halo seats add it only at rest, when the white arc is plain.
Layer DuziSeatRenderers::accentRim(const Path& outline, double scale)
{
    const Rgba base = grey(0.12);
    const Box b = outline.controlBounds();
    // Runs from the top to the bottom of the outline's bounds and is heavier below: the wide
    // stroke goes from 0.06 to 0.26, the narrow one from 0.03 to 0.12.
    const auto gradient = [&](double top, double bottom) {
        return LinearGradient{{{0, alpha(base, top)}, {1, alpha(base, bottom)}}, {b.x, b.y}, {b.x, b.y + b.height}};
    };
    GroupLayer group;
    GroupLayer outer;
    // The clip sits on the group and so acts after the blur. It cuts the outer half of the stroke
    // and whatever the blur spreads past the outline, leaving only an inward shadow.
    outer.clip = outline;
    outer.children.push_back(blurred(stroked(outline, gradient(0.06, 0.26), 4.5 * scale), 1.8 * scale));
    GroupLayer inner;
    inner.clip = outline;
    inner.children.push_back(blurred(stroked(outline, gradient(0.03, 0.12), 1.8 * scale), 0.7 * scale));
    group.children.push_back(std::move(outer));
    group.children.push_back(std::move(inner));
    return group;
}

Layer DuziSeatRenderers::obsidianSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const bool s = w.lit();
    GroupLayer group;
    if (f.plate) group.children.push_back(f.plateLayer());
    RadialGradient face;
    face.stops = s ? std::vector<GradientStop>{{0, w.paint.faceLit}, {1, w.paint.faceTop}}
                   : std::vector<GradientStop>{{0, w.paint.faceTop}, {1, w.paint.faceBottom}};
    // The centre lies up and to the left, so the face looks lit from there. On a seat of side 100
    // it is at (32, 28) and the last stop is reached 50 away.
    face.centre = {0.32 * w.side, 0.28 * w.side};
    face.endRadius = 0.5 * w.side;
    group.children.push_back(faded(filled(f.outline, face), w.glassOpacityFactor(0.55)));
    if (w.whiteArcPlain && !s) group.children.push_back(accentRim(f.outline, w.scale));
    group.compositingGroup = true;
    const bool shade = s && w.paint.isDark && w.appearance.theme != DuziThemeKind::chrome;
    std::optional<Shadow> shadow;
    // A resting seat has no shadow at all, while a lit one on light paint or chrome has one of
    // zero opacity. Only lit dark seats outside chrome show it, at 0.5.
    if (s) shadow = Shadow{black(shade ? 0.5 : 0), 3 * w.scale, {0, 1}};
    return withShadow(std::move(group), shadow);
}

Layer DuziSeatRenderers::haloSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const bool s = w.lit();
    GroupLayer group;
    if (f.plate) group.children.push_back(f.plateLayer());
    // Lighting a halo seat inverts it: solid white on dark paint, solid black on light. The fill
    // covers the glass shape, while the rim below follows the outline.
    const Rgba fill = s ? (w.paint.isDark ? white(1) : black(1)) : w.paint.faceTop;
    group.children.push_back(faded(filled(f.glass, fill), w.glassOpacityFactor(0.6)));
    if (w.whiteArcPlain && !s) group.children.push_back(accentRim(f.outline, w.scale));
    std::optional<Shadow> shadow;
    if (!w.liquid()) {
        const double e = s ? 0.55 : 0.1;
        const double g = w.appearance.hoverGloss;
        const Rgba base = w.paint.isDark ? white(1) : black(1);
        // With no offset the shadow spreads evenly and reads as a glow. Lit, its opacity runs from
        // 0.22 at zero gloss to 0.55 at full gloss, and its radius is three times the resting one.
        // Liquid seats go without.
        shadow = Shadow{alpha(base, e * (0.6 * g + 0.4)), (s ? 9 : 3) * w.scale, {0, 0}};
    }
    return withShadow(std::move(group), shadow);
}

// Shades the edge of a light, solid seat with two radial gradients. Ceramic, liquid, metalV2, dark
// and on-glass seats get no value, and neither does a seat without a positive side.
std::optional<Layer> DuziSeatRenderers::lightSeatShade(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    if (w.theme == DuziThemeKind::ceramic || w.liquid() || w.appearance.palette == DuziPalette::metalV2 ||
        w.paint.isDark || w.isOnGlass || w.side <= 0)
        return std::nullopt;
    Box box = w.frameBox();
    if (w.isFan) {
        // A fan's frame is given in fractions of the seat's side and is scaled up here. Without
        // one, the bounds of the outline's control points stand in.
        if (w.fanFrame) box = {w.fanFrame->x * w.side, w.fanFrame->y * w.side, w.fanFrame->width * w.side, w.fanFrame->height * w.side};
        else box = f.outline.controlBounds();
    }
    const Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
    const double half = std::max(box.width, box.height) / 2;
    // The radius is half the longer side. For a box of 100 by 60 it is 50, so the shade stays
    // clear out to 36 and reaches 0.1 at 50.
    RadialGradient first{{{0, black(0)}, {0.72, black(0)}, {1.0, black(0.1)}}, middle, 0, half};
    // This centre is shifted right and down, so the upper left edge lies farther from it and
    // darkens more. In the 100 by 60 box the shift is (7, 6) and the radius 53.
    RadialGradient second{{{0, black(0)}, {0.76, black(0)}, {1.0, black(0.07)}},
                          {middle.x + 0.07 * box.width, middle.y + 0.1 * box.height}, 0, 1.06 * half};
    return stack({filled(f.outline, first), filled(f.outline, second)});
}

Layer DuziSeatRenderers::lightGlassHoverPad(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    GroupLayer pad;
    pad.clip = f.outline;
    // The stroke pushes the black past the outline before the blur, so the pad loses less of its
    // darkness at the edge. The clip then removes what spills outside.
    pad.children.push_back(blurred(stack({filled(f.outline, black(1)), stroked(f.outline, black(1), 3 * w.scale)}), 4.5 * w.scale));
    // The grain, tiled over the seat and kept to a soft band along its edge.
    GroupLayer grain;
    grain.opacity = 0.07;
    grain.blendMode = BlendMode::plusLighter;
    const auto texture = duziGrainTexture();
    const Box b = f.outline.controlBounds();
    const double tile = 64;
    if (texture && b.width > 0 && b.height > 0)
        for (double y = std::floor(b.y / tile) * tile; y < b.y + b.height; y += tile)
            for (double x = std::floor(b.x / tile) * tile; x < b.x + b.width; x += tile)
                grain.children.push_back(ImageLayer{texture, kDuziGrainContentId, {x, y, tile, tile}, false});
    grain.mask = std::make_shared<const Layer>(blurred(stroked(f.outline, white(1), 9 * w.scale), 2.5 * w.scale));
    pad.children.push_back(std::move(grain));
    return pad;
}

Layer DuziSeatRenderers::originalGlowHover(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    // The level is asked for before the early return, with the target 0 once the pointer leaves,
    // so the look fades out over half a second instead of vanishing.
    const double level = f.frame.level(w.identity + "|originalGlow", w.isHovered ? 1 : 0, Animation::easeOut(0.5));
    if (level <= 0) return Layer{}; // faded out: nothing to draw
    const Box b = f.outline.controlBounds();
    // Keeps the two ends of the rim's gradient apart when the seat has no size.
    const double side = std::max(w.side, 1.0);
    // In turn the strengths of the overall shade, the sheen and the inner shadow. Dark paint
    // starts from these; light paint trades shadow for sheen, and dark liquid glass weakens all
    // three.
    double k1 = 0.34, k2 = 0.22, k3 = 0.8;
    if (!w.paint.isDark) {
        k1 = w.liquid() ? 0.04 : 0.07;
        k2 = 0.55;
        k3 = 0.26;
    } else if (w.liquid()) {
        k1 = 0.1;
        k2 = 0.15;
        k3 = 0.45;
    }
    GroupLayer group;
    group.children.reserve(4); // shade, sheen, inner shadow and rim, without regrowing the list
    group.children.push_back(filled(f.outline, black(k1)));
    GroupLayer sheen;
    sheen.clip = f.outline;
    sheen.children.push_back(filled(f.outline, LinearGradient{{{0, white(k2)}, {0.5, white(0.32 * k2)}, {1, white(0)}},
                                                               {b.x + b.width, b.y + b.height},
                                                               {b.x + 0.3 * b.width, b.y + 0.25 * b.height}}));
    group.children.push_back(std::move(sheen));
    GroupLayer inner;
    inner.clip = f.outline;
    // The stroke is moved right and down before it is blurred, so more of it falls inside the top
    // and left edges and the seat looks pressed in.
    inner.children.push_back(blurred(moved(stroked(f.outline, black(k3), 12 * w.scale), {1.5 * w.scale, 3.5 * w.scale}), 4.5 * w.scale));
    group.children.push_back(std::move(inner));
    const auto stops = w.paint.isDark ? std::vector<GradientStop>{{0, white(1)}, {0.5, white(0.32)}, {1, white(0.08)}}
                                      : std::vector<GradientStop>{{0, black(0.6)}, {0.5, black(0.192)}, {1, black(0.048)}};
    group.children.push_back(clippedStroke(f.outline, LinearGradient{stops, {side, side}, {0, 0}}, 1.8 * w.scale));
    // The level is the keyed group's own opacity and is not part of the key, so one kept picture
    // can serve the whole fade.
    group.opacity = unit(level);
    group.key = w.pieceKey("originalGlow");
    return group;
}

Layer DuziSeatRenderers::obsidianGlowRing(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const double level = f.frame.level(w.identity + "|obsidianGlow", w.isHovered ? 1 : 0, Animation::easeOut(0.5));
    if (level <= 0) return Layer{}; // faded out: nothing to draw
    const bool own = w.appearance.glowColour == DuziGlowColour::slot || w.appearance.glowColour == DuziGlowColour::blue;
    const Rgba c = own ? DuziGlowPalette::obsidianGlowBlue() : DuziGlowPalette::softGlowColour(w.appearance);
    // On dark paint the edge is mostly white with 30 percent of the glow colour: (0.6, 0.66, 1)
    // becomes (0.88, 0.898, 1). Light paint takes the glow colour itself, as white would be lost
    // there.
    const Rgba edge = w.paint.isDark ? DuziGlowPalette::blendColour({1, 1, 1, 1}, c, 0.3) : c;
    const double a = w.hoverStrength();
    GroupLayer fill;
    fill.clip = f.outline;
    fill.children.push_back(filled(f.outline, alpha(c, 0.1 * a)));
    GroupLayer group;
    group.children.push_back(std::move(fill));
    group.children.push_back(clippedStroke(f.outline, alpha(edge, 0.85 * a), 1.2 * w.scale));
    group.opacity = unit(level);
    group.key = w.pieceKey("obsidianGlow");
    return group;
}

Layer DuziSeatRenderers::haloChargeLight(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const double canvas = w.glowCanvas();
    const bool own = w.appearance.glowColour == DuziGlowColour::slot || w.appearance.glowColour == DuziGlowColour::blue;
    const Rgba accent = w.haloAccent();
    const double strength = w.hoverStrength();
    const double p = w.frost() ? 0.35 : 1;
    HaloChargeLight light;
    // The shape is laid out in the glow canvas and not in the seat's side, so the side, anchor and
    // radii given below must all be in canvas units too.
    light.shape = f.pieces().path(w.shape, {0, 0, canvas, canvas});
    light.side = canvas;
    light.scale = w.scale;
    light.accent = accent;
    light.line = own ? grey(0.97) : DuziGlowPalette::blendColour({1, 1, 1, 1}, accent, 0.3);
    light.strength = strength;
    // Turns the middle of the seat from polar to canvas coordinates. At angle 0 the anchor lies
    // straight to the right of the canvas centre, one middle radius away.
    light.anchor = {canvas / 2 + w.midRadius() * std::cos(w.midAngle()), canvas / 2 + w.midRadius() * std::sin(w.midAngle())};
    light.thickness = w.shape.outerRadius - w.shape.innerRadius;
    light.fillColours = {alpha(accent, 0.5 * strength * p), alpha(accent, 0.05 * strength * p)};
    light.fillStart = w.shape.innerRadius;
    light.fillEnd = w.shape.outerRadius;
    light.reach = w.chargeReach();
    light.bloom = own ? (w.whiteArcPlain ? Rgba{0.34, 0.5, 0.9, 1} : Rgba{0.66, 0.8, 1.0, 1}) : accent;
    light.active = w.isHovered;
    light.identity = w.identity;
    DuziDesignDrawing drawing = f.pieces().draw(light, f.frame.frame);
    // Joined with or, so a light at rest does not clear the flag that another piece of the same
    // frame has set.
    f.frame.animating = f.frame.animating || drawing.animating;
    // Its layers all blend normally, so they are drawn straight into the seat: a group of their own
    // would only add a pass of the glow canvas's size on every frame the light moves.
    GroupLayer placed;
    // Centres the canvas on the seat. With a side of 60 and a canvas of 100 the shift is -20 both
    // ways, so the light reaches equally far past every side.
    placed.transform = AffineTransform::translation((w.side - canvas) / 2, (w.side - canvas) / 2);
    placed.children.push_back(std::move(drawing.layer));
    return placed;
}

} // namespace vorn
