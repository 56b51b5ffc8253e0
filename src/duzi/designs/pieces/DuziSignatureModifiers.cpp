#include "duzi/designs/pieces/DuziSignatureModifiers.h"

#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vorn {

namespace {

using namespace sig;

// What a modifier does to its content, from the outside in: transform, opacity, then (inside those)
// the colour multiply, the brightness and the blur.
struct Effects {
    AffineTransform transform{};
    double opacity = 1;
    std::optional<Rgba> multiply{};
    double brightness = 0;
    double blur = 0;

    bool changesNothing() const
    {
        return transform.isIdentity() && opacity == 1 && !multiply && brightness == 0 && blur == 0;
    }
};

// The blur rasterises its group again every frame; it is soft, so half the pixels look the same.
constexpr double kBlurRasterScale = 0.5;

double modifierFiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

bool untouched(const GroupLayer& group)
{
    return group.transform.isIdentity() && group.opacity == 1 && group.blendMode == BlendMode::normal &&
           !group.hasColourEffects();
}

// The group that takes the modifier's transform, opacity and colour effects: the content itself when
// it is a keyed group that carries none yet (the renderer then composites its kept raster), otherwise a
// plain group around it (the content's own keyed parts keep their rasters inside it).
bool drawsNothing(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    return group && group->children.empty();
}

GroupLayer effectsGroup(Layer content)
{
    // A plain group of one layer beside layers that draw nothing (a seat whose lamp has gone dark) is
    // that one layer: faded, a kept raster is then composited at the opacity instead of the group being
    // drawn offscreen and faded as a whole, for the very same pixels.
    if (auto* group = std::get_if<GroupLayer>(&content.node); group && group->key.empty() && untouched(*group) &&
                                                               !group->clip && !group->mask && !group->shadow &&
                                                               group->blurRadius == 0 && group->brightness == 0 &&
                                                               !group->compositingGroup && group->children.size() > 1) {
        const auto drawn = std::count_if(group->children.begin(), group->children.end(), [](const Layer& l) { return !drawsNothing(l); });
        if (drawn == 1) {
            Layer only = std::move(*std::find_if(group->children.begin(), group->children.end(), [](const Layer& l) { return !drawsNothing(l); }));
            content = std::move(only);
        }
    }
    if (auto* group = std::get_if<GroupLayer>(&content.node); group && !group->key.empty() && untouched(*group))
        return std::move(*group);
    GroupLayer wrapper;
    wrapper.children.push_back(std::move(content));
    return wrapper;
}

// Half a step of an 8-bit colour channel: a change this small cannot show, so it is not drawn (the
// curves ease towards 1 for a long while and would otherwise keep an offscreen pass alive for nothing).
constexpr double kUnseen = 0.5 / 255;

Effects withoutUnseen(Effects e)
{
    if (e.opacity > 1 - kUnseen) e.opacity = 1;
    if (e.brightness < kUnseen) e.brightness = 0;
    if (e.multiply && e.multiply->red > 1 - kUnseen) e.multiply.reset();
    return e;
}

// Whether a signature clock is still running: opening until `length`, or closing and not yet gone.
bool playing(double t, double c, double length) { return c > 0 ? c < 1 : t < length; }

// `moving`: the effect is still playing, so the content changes from frame to frame even where this
// frame happens to change nothing. The drawing says so, and whatever holds it (the still ring body)
// is not kept as one picture only to be thrown away next frame.
DuziDesignDrawing withEffects(DuziDesignDrawing content, Effects e, bool moving)
{
    content.animating = content.animating || moving;
    e = withoutUnseen(e);
    if (e.changesNothing()) return content;
    GroupLayer cached = effectsGroup(std::move(content.layer));
    cached.multiply = e.multiply;
    if (e.brightness == 0 && e.blur == 0) {
        cached.transform = e.transform;
        cached.opacity = e.opacity;
        content.layer = std::move(cached);
        return content;
    }
    GroupLayer outer;
    outer.transform = e.transform;
    outer.opacity = e.opacity;
    outer.brightness = e.brightness;
    outer.blurRadius = e.blur;
    if (e.blur > 0) outer.rasterScale = kBlurRasterScale;
    outer.children.push_back(std::move(cached));
    content.layer = std::move(outer);
    return content;
}

// A level rounded to whole 8-bit steps: the renderer darkens and brightens in those steps, so a level
// easing within one draws the same pixels and is given in them, and the seat is not redrawn for nothing.
double wholeLevel(double level) { return std::round(level * 255) / 255; }

// `off` (how far a level is from rest, in 255ths) in whole levels near rest and in steps of `levels`
// beyond: the last few levels before rest stay whole, so a light comes to rest (and stops needing a
// copy at all) in the same frame it would in whole levels.
double steppedOff(double off, int levels)
{
    const double whole = std::round(off * 255);
    if (std::abs(whole) < levels) return whole / 255;
    return std::round(off * 255 / levels) * levels / 255;
}

// An opening's light moves each seat through a level every frame or two, and the renderer makes a
// tinted copy of the seat's picture for each level it meets (it keeps them, but an opening never comes
// back to a level): in steps of this many levels it makes a quarter of them, and no channel is more
// than two levels off, which no eye finds in a light that fades as it plays.
constexpr int kOpeningLightLevels = 4;

void addLight(Effects& e, double light, int levels = 1)
{
    light = modifierFiniteOr(light, 1);
    // In whole 8-bit levels: the renderer keeps a darkened copy of the seat's raster per level, so a
    // light that eases by less than a level a frame (the springs' long tail) reuses its copy instead
    // of making a new one every frame. Half a level either way cannot show.
    const double level = 1 - steppedOff(1 - clamp01(light), levels);
    if (level != 1) e.multiply = Rgba{level, level, level, 1};
    e.brightness = steppedOff(std::max(light - 1, 0.0) * 0.17, levels);
}

// A non-plain seat still invisible in its frame is shrunk away instead of faded: its own rendering
// (glass, shadows) is never faded part way.
double nonPlainScale(const DuziSignatureFrame& f, double reach)
{
    return f.seatOpacity < 0.04 ? 0.001 : signatureShownScale(f.seatScale, reach);
}

Vec2 anchorPoint(Vec2 unit, double side) { return {unit.x * side, unit.y * side}; }

// The renderer's blur leaves a picture as it is up to a spread of 0.3 pixels: at up to two pixels a
// point a blur of this many points draws nothing, yet it would still have its group drawn offscreen,
// at half size, which softens the icon far more than such a blur. A glint's blur halves every 50 ms,
// so on a ring of the usual size this leaves out about a tenth of the frames it was drawn blurred.
constexpr double kUnseenBlur = 0.15; // points

double blurOf(const DuziSignatureFrame& f, double unit)
{
    const double blur = f.glyphBlur * unit;
    return f.glyphBlur > 0.05 && blur > kUnseenBlur ? blur : 0;
}

// A glint's lift follows the light's bell and the sweep's ease, whose tails move an icon by a thousandth
// of a point a frame or far less for the better part of a second: each such frame the icon's transform
// differed, so the ring was drawn again for a change no pixel could show. The lift is given on a grid of this many
// steps a point: moved by at most half a step, an icon's edge is off by under a level at three pixels a
// point, and an icon whose lift eases within a step leaves its frame as it was.
constexpr double kLiftSteps = 512;

double liftStep(double lift) { return std::isfinite(lift) ? std::round(lift * kLiftSteps) / kLiftSteps : lift; }

} // namespace

DuziDesignDrawing applySeatLight(const DuziSeatLight& light, DuziDesignDrawing content)
{
    Effects e;
    addLight(e, light.light);
    return withEffects(std::move(content), e, false);
}

DuziDesignDrawing applySignatureSeat(const DuziSignatureSeat& seat, DuziDesignDrawing content)
{
    const DuziSignatureFrame f =
        DuziSignatureFrame::ringSeat(seat.kind, seat.t, seat.c, seat.radius, seat.angle, seat.layer, seat.index);
    const Vec2 anchor = anchorPoint(seat.anchor, seat.side);
    Effects e;
    if (seat.plain) {
        e.transform = AffineTransform::scalingAbout(anchor, signatureShownScale(f.seatScale, seat.reach));
        e.opacity = clamp01(f.seatOpacity);
        addLight(e, f.seatLight, kOpeningLightLevels);
    } else {
        e.transform = AffineTransform::scalingAbout(anchor, nonPlainScale(f, seat.reach));
    }
    if (e.transform == AffineTransform::scalingAbout(anchor, 1)) e.transform = {};
    return withEffects(std::move(content), e, seat.kind != DuziSignature::none && playing(seat.t, seat.c, kSignatureLength));
}

DuziDesignDrawing applySignatureGlyph(const DuziSignatureGlyph& glyph, DuziDesignDrawing content)
{
    const DuziSignatureFrame f =
        DuziSignatureFrame::ringGlyph(glyph.kind, glyph.t, glyph.c, glyph.radius, glyph.angle, glyph.layer, glyph.index);
    const double theta = glyph.angle * std::numbers::pi / 180;
    const double lift = liftStep(f.glyphLift * glyph.unit);
    Effects e;
    // The icon is drawn about its own centre at the origin; the lift moves it outward along its seat.
    const double scale = signatureShownScale(f.glyphScale, glyph.reach);
    e.transform = AffineTransform::scaling(scale).then(AffineTransform::translation(std::sin(theta) * lift, -std::cos(theta) * lift));
    if (scale == 1 && lift == 0) e.transform = {};
    e.opacity = clamp01(f.glyphOpacity);
    e.brightness = wholeLevel(f.glyphBrightness);
    e.blur = blurOf(f, glyph.unit);
    return withEffects(std::move(content), e, glyph.kind != DuziSignature::none && playing(glyph.t, glyph.c, kSignatureLength));
}

DuziDesignDrawing applySignaturePlate(const DuziSignaturePlate& plate, DuziDesignDrawing content)
{
    if (!plate.active) return content;
    Effects e;
    e.opacity = clamp01(DuziSignatureFrame::ringPlate(plate.kind, plate.t, plate.c).seatOpacity);
    return withEffects(std::move(content), e, plate.kind != DuziSignature::none && playing(plate.t, plate.c, kSignatureLength));
}

DuziDesignDrawing applySignatureCentre(const DuziSignatureCentre& centre, DuziDesignDrawing content)
{
    const double scale = settledHubScale(centre.kind, centre.t, centre.c);
    Effects e;
    if (scale != 1) e.transform = AffineTransform::scalingAbout(centre.centre, scale);
    e.opacity = clamp01(settledHubOpacity(centre.kind, centre.t, centre.c));
    // The boot effect never touches the hub.
    const bool moves = centre.kind != DuziSignature::none && centre.kind != DuziSignature::boot;
    return withEffects(std::move(content), e, moves && playing(centre.t, centre.c, kSignatureLength));
}

DuziDesignDrawing applySignatureFanSeat(const DuziSignatureFanSeat& seat, DuziDesignDrawing content)
{
    if (!seat.active) return content;
    const DuziSignatureFrame f = DuziSignatureFrame::fan(seat.kind, seat.index, seat.count, seat.t, seat.c);
    const Vec2 anchor = anchorPoint(seat.anchor, seat.side);
    Effects e;
    if (seat.plain) {
        e.blur = blurOf(f, seat.unit);
        e.transform = AffineTransform::scalingAbout(anchor, signatureScaleStep(f.seatScale));
        e.opacity = clamp01(f.seatOpacity);
        addLight(e, f.seatLight, kOpeningLightLevels);
    } else {
        e.transform = AffineTransform::scalingAbout(anchor, nonPlainScale(f, 0));
    }
    if (e.transform == AffineTransform::scalingAbout(anchor, 1)) e.transform = {};
    return withEffects(std::move(content), e, seat.kind != DuziSignature::none && playing(seat.t, seat.c, kFanSignatureLength));
}

DuziDesignDrawing applySignatureFanGlyph(const DuziSignatureFanGlyph& glyph, DuziDesignDrawing content)
{
    if (!glyph.active) return content;
    const DuziSignatureFrame f = DuziSignatureFrame::fan(glyph.kind, glyph.index, glyph.count, glyph.t, glyph.c);
    Effects e;
    if (const double scale = signatureScaleStep(f.glyphScale); scale != 1) e.transform = AffineTransform::scaling(scale);
    e.opacity = clamp01(f.glyphOpacity);
    e.brightness = wholeLevel(f.glyphBrightness);
    e.blur = blurOf(f, glyph.unit);
    return withEffects(std::move(content), e, glyph.kind != DuziSignature::none && playing(glyph.t, glyph.c, kFanSignatureLength));
}

DuziDesignDrawing applySignatureFanPlate(const DuziSignatureFanPlate& plate, DuziDesignDrawing content)
{
    if (!plate.active) return content;
    Effects e;
    e.opacity = clamp01(DuziSignatureFrame::fan(plate.kind, 0, 1, plate.t, plate.c).seatOpacity);
    return withEffects(std::move(content), e, plate.kind != DuziSignature::none && playing(plate.t, plate.c, kFanSignatureLength));
}

Layer sonarRevealExtent(Vec2 centre, double reach, double upTo)
{
    // Quarters of the turn clockwise from twelve o'clock: top right, bottom right, bottom left, top left.
    const int quarters = std::clamp(static_cast<int>(std::ceil(upTo * 4)), 1, 4);
    const double left = quarters >= 3 ? centre.x - reach : centre.x;
    const double top = centre.y - reach;
    const double right = centre.x + reach;
    const double bottom = quarters >= 2 ? centre.y + reach : centre.y;
    GroupLayer extent;
    extent.opacity = 0;
    extent.children.push_back(ShapeLayer{Path::rect(Box{left, top, right - left, bottom - top}), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    return extent;
}

DuziDesignDrawing applySonarReveal(const DuziSonarReveal& reveal, DuziDesignDrawing content)
{
    if (!reveal.active) return content;
    const double x = clamp01(sonarSweep(reveal.t, reveal.c) / 360);
    if (x >= 1) return content; // the whole turn is revealed: nothing is masked
    if (!(reveal.side > 0)) return content;
    const double start = -std::numbers::pi / 2;
    AngularGradient gradient{{{0, Rgba{1, 1, 1, 1}}, {x, Rgba{1, 1, 1, 1}}, {std::min(x + 0.014, 1.0), Rgba{1, 1, 1, 0}},
                              {1, Rgba{1, 1, 1, 0}}},
                             reveal.centre, start, start + 2 * std::numbers::pi};
    // Drawn as the swept pie in plain white and only the soft edge beyond it in the gradient: the
    // gradient is worked out pixel by pixel, and elsewhere it is flat. The edge's wedge starts a little
    // inside the pie so no seam shows between the two.
    const double reach = reveal.side * std::numbers::sqrt2 / 2; // to the square's corners
    const double turn = 2 * std::numbers::pi;
    const auto pie = [&](double from, double to) {
        Path path;
        path.moveTo(reveal.centre);
        path.addArc(reveal.centre, reach, start + from * turn, start + to * turn);
        path.close();
        return path;
    };
    GroupLayer revealed;
    revealed.children.push_back(sonarRevealExtent(reveal.centre, reach, std::min(x + 0.014, 1.0)));
    if (x > 0) revealed.children.push_back(ShapeLayer{pie(0, x), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    revealed.children.push_back(ShapeLayer{pie(std::max(x - 0.005, 0.0), std::min(x + 0.014, 1.0)), Fill(gradient), std::nullopt});
    GroupLayer masked;
    masked.mask = std::make_shared<Layer>(std::move(revealed));
    masked.children.push_back(std::move(content.layer));
    content.layer = std::move(masked);
    content.animating = content.animating || playing(reveal.t, reveal.c, kSignatureLength);
    return content;
}

DuziDesignDrawing applyGlintBody(const DuziGlintBody& body, DuziDesignDrawing content)
{
    if (!body.active || !(body.c > 0 || body.t < kSignatureLength)) return content;
    double closing = 1;
    if (body.c > 1) closing = 0;
    else if (body.c > 0) closing = 1 - body.c * body.c;
    const double fade = body.c > 0 ? 1 : expOut(body.t / 0.3);
    const double opacity = clamp01(fade * closing);
    if (opacity > 1 - kUnseen) return content;
    GroupLayer faded;
    faded.opacity = opacity;
    faded.children.push_back(std::move(content.layer));
    content.layer = std::move(faded);
    content.animating = content.animating || playing(body.t, body.c, kSignatureLength);
    return content;
}

bool isSignatureModifier(const DuziDesignModifier& modifier)
{
    return std::holds_alternative<DuziSignatureSeat>(modifier) || std::holds_alternative<DuziSignatureGlyph>(modifier) ||
           std::holds_alternative<DuziSignaturePlate>(modifier) || std::holds_alternative<DuziSignatureCentre>(modifier) ||
           std::holds_alternative<DuziSignatureFanSeat>(modifier) || std::holds_alternative<DuziSignatureFanGlyph>(modifier) ||
           std::holds_alternative<DuziSignatureFanPlate>(modifier) || std::holds_alternative<DuziSeatLight>(modifier) ||
           std::holds_alternative<DuziSonarReveal>(modifier) || std::holds_alternative<DuziGlintBody>(modifier);
}

DuziDesignDrawing applySignature(const DuziDesignModifier& modifier, DuziDesignDrawing content)
{
    if (const auto* m = std::get_if<DuziSignatureSeat>(&modifier)) return applySignatureSeat(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSignatureGlyph>(&modifier)) return applySignatureGlyph(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSignaturePlate>(&modifier)) return applySignaturePlate(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSignatureCentre>(&modifier)) return applySignatureCentre(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSignatureFanSeat>(&modifier)) return applySignatureFanSeat(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSignatureFanGlyph>(&modifier)) return applySignatureFanGlyph(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSignatureFanPlate>(&modifier)) return applySignatureFanPlate(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSeatLight>(&modifier)) return applySeatLight(*m, std::move(content));
    if (const auto* m = std::get_if<DuziSonarReveal>(&modifier)) return applySonarReveal(*m, std::move(content));
    if (const auto* m = std::get_if<DuziGlintBody>(&modifier)) return applyGlintBody(*m, std::move(content));
    return content;
}

} // namespace vorn
