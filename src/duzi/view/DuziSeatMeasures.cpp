// The measures and conditions a seat derives from its inputs (DuziWedgeView), shared by its body and
// every renderer, and the animated levels a seat keeps.
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziWedgeView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

// Keeps one animated value per key across frames. The first call for a key makes the value already
// at its target, so a new level appears at rest; later calls animate only when the target differs.
// For example, a first call with 0 returns 0, and a later one with 1 and an animation starts
// moving from 0.
double DuziSeatFrame::level(const std::string& key, double target, const std::optional<Animation>& animation)
{
    auto [it, made] = levels_.try_emplace(key, Animated<double>(target));
    Animated<double>& value = it->second;
    // Comparing with the stored target lets a redraw that asks for the same target go on with the
    // running motion instead of starting it over.
    if (!made && value.target() != target)
        value.set(target, t, animation ? Transaction::animated(*animation) : Transaction::immediate());
    value.prune(t); // settled means exactly the target, not a spring's last hair of motion
    // Only ever raised here, so a single moving level keeps the whole frame marked as animating,
    // whatever the levels read after it do.
    animating = animating || value.isAnimating(t);
    noteRead(key, value);
    return value.value(t);
}

// Unlike level(), this starts the motion from `from` on every call, even when the target is
// unchanged, so call it only on the event that begins the motion; calling it on each redraw would
// hold the value near `from`.
double DuziSeatFrame::restart(const std::string& key, double from, double target, const std::optional<Animation>& animation)
{
    auto [it, made] = levels_.try_emplace(key, Animated<double>(from));
    // try_emplace leaves an existing value untouched, so the reset is what puts a known key back
    // to `from`.
    it->second.reset(from);
    it->second.set(target, t, animation ? Transaction::animated(*animation) : Transaction::immediate());
    animating = animating || it->second.isAnimating(t);
    if (reads) reads->restarted = true;
    noteRead(key, it->second);
    return it->second.value(t);
}

// Records what a body read, so `reads` must be set before the call. NaN stands for a level that
// does not exist yet, which keeps it apart from one resting at 0.
void DuziSeatFrame::noteFound(const std::string& key, const Animated<double>* level) const
{
    // One moving level already rules out keeping the body, so later reads need no record.
    if (reads->moving) return;
    // A moving level's value is not worked out again only to be noted: such a body is never kept.
    if (level && level->isAnimating(t)) {
        reads->moving = true;
        reads->levels.clear();
        return;
    }
    // An absent level read is a read too: one made later changes what the body draws.
    reads->levels.emplace_back(key, level ? level->value(t) : std::numeric_limits<double>::quiet_NaN());
}

double DuziWedgeView::midAngle() const { return (shape.startAngle + shape.endAngle) / 2; }
double DuziWedgeView::midRadius() const { return (shape.innerRadius + shape.outerRadius) / 2; }

// The seat's middle in unit coordinates of the square frame, with the ring's centre at 0.5, 0.5.
// With side 400, mid radius 100 and angle 0 it is 0.75, 0.5.
Vec2 DuziWedgeView::middlePoint() const
{
    // Keeps the division finite while the view has no size yet.
    const double f = std::max(side, 1.0);
    return {std::cos(midAngle()) * midRadius() / f + 0.5, std::sin(midAngle()) * midRadius() / f + 0.5};
}

// At least the frame, and otherwise the ring's diameter with a margin of 4 * scale on each side:
// side 300, outer radius 150 and scale 1 give 308.
double DuziWedgeView::glowCanvas() const { return std::max(side, 2 * shape.outerRadius + 8 * scale); }

Path DuziWedgeView::outline(const DuziDesignPieces& pieces) const
{
    if (side <= 0) return Path();
    return pieces.path(shape, frameBox());
}

bool DuziWedgeView::haloGlowConcept() const
{
    return appearance.theme == DuziThemeKind::halo && appearance.hoverLook == DuziHoverLook::glow && haloHoverConcept >= 0;
}
bool DuziWedgeView::haloGlassSquash() const { return haloGlowConcept() && haloHoverConcept == 0 && liquid(); }
bool DuziWedgeView::haloLiquidSeat() const { return theme == DuziThemeKind::halo && liquid() && !isPreview; }

bool DuziWedgeView::genericDarkAccentSeat() const
{
    return (theme == DuziThemeKind::obsidian || theme == DuziThemeKind::halo) && !liquid() &&
           appearance.palette != DuziPalette::metalV2 && paint.isDark && !whiteArcPlain;
}

// Within a liquid fan plate only console and dial seats draw glass of their own, and a ceramic
// seat that sits on glass draws none.
bool DuziWedgeView::seatGlassDrawn() const
{
    if (!liquid()) return false;
    if (fanPlate && theme != DuziThemeKind::console && theme != DuziThemeKind::dial) return false;
    if (isOnGlass && theme == DuziThemeKind::ceramic) return false;
    return true;
}

bool DuziWedgeView::followsRingGradient() const
{
    return !isOnGlass && (theme == DuziThemeKind::original || genericDarkAccentSeat()) && paint.isDark && !liquid() &&
           appearance.groupMatchesDuzi;
}

bool DuziWedgeView::originalGlow() const
{
    return appearance.theme == DuziThemeKind::original && appearance.hoverLook == DuziHoverLook::glow;
}

bool DuziWedgeView::selectionShown() const
{
    return lit() && !std::holds_alternative<DuziSlotShape::Lozenge>(shape.kind);
}

bool DuziWedgeView::plainDarkPaint() const
{
    return !liquid() && appearance.palette != DuziPalette::metalV2 && paint.isDark;
}

double DuziWedgeView::hoverStrength() const { return DuziGlowPalette::hoverStrength(appearance.hoverGloss, paint.isDark); }

// The shape the glass is cut to. A liquid halo seat outside the preview is wrapped even without
// the squash, with `squeezes` off, so that it still carries `unzipShift`.
DuziDesignShape DuziWedgeView::glassShape(double intro, double outro) const
{
    if (haloGlassSquash() || haloLiquidSeat()) {
        HaloSquashedShape squashed;
        squashed.base = shape;
        squashed.intro = intro;
        squashed.outro = outro;
        squashed.angle = midAngle();
        squashed.anchor = middlePoint();
        squashed.squeezes = haloGlassSquash();
        squashed.shift = unzipShift;
        return squashed;
    }
    return shape;
}

std::optional<DuziLiquidPlate> DuziWedgeView::seatGlassPlate(const DuziDesignPieces& pieces, double intro, double outro) const
{
    if (!seatGlassDrawn()) return std::nullopt;
    DuziLiquidPlate plate;
    // Without a size the plate is still returned, but with an empty path; nullopt is kept for
    // seats that draw no glass at all.
    plate.shape = side > 0 ? pieces.path(glassShape(intro, outro), frameBox()) : Path();
    plate.kind = appearance.trueLiquidGlass ? DuziGlassKind::liquid : DuziGlassKind::frost;
    plate.isDark = paint.isDark;
    plate.scale = theme == DuziThemeKind::chrome ? 0.62 * scale : scale;
    // The group's own glass applies only to a seat that is off glass and whose group does not
    // match the ring.
    plate.glass = isOnGlass || appearance.groupMatchesDuzi ? appearance.glass : appearance.groupGlass;
    plate.transparency = appearance.materialTransparency();
    plate.isHovering = lit();
    plate.isPreview = isPreview;
    plate.inWindow = false;
    plate.drawsEdge = !(theme == DuziThemeKind::console || theme == DuziThemeKind::dial ||
                        (theme == DuziThemeKind::obsidian && appearance.trueLiquidGlass));
    plate.keepsPreviousFrost = false;
    plate.frostsSmallPiece = theme == DuziThemeKind::obsidian || theme == DuziThemeKind::halo ||
                             appearance.theme == DuziThemeKind::solaris;
    plate.edgeLens = false;
    return plate;
}

// Scales an opacity by the material's transparency and keeps the result within 0 to 1. At
// transparency 0.5, an x of 0.5 gives 0.5 on frost and 0.2 on liquid glass; at 0, an x of 0.8 on
// frost reaches 1.6 and is capped at 1.
double DuziWedgeView::glassOpacityFactor(double x) const
{
    if (!liquid()) return 1;
    const double t = appearance.materialTransparency();
    // The starting 2 also stays in force for a negative transparency.
    double a = 2;
    if (t >= 1) a = 0;
    else if (t >= 0) a = 2 * (1 - t);
    const double base = appearance.trueLiquidGlass ? x * 0.4 : x;
    const double result = std::min(1.0, a * base);
    return std::isfinite(result) ? std::max(result, 0.0) : 0;
}

// The box a shared gradient runs over, in fractions of the side. A fan seat with a `fanFrame` uses
// that frame rather than its own outline, so seats given the same frame show parts of one
// gradient.
std::optional<Box> DuziWedgeView::gradientBox(const DuziDesignPieces& pieces) const
{
    if (theme == DuziThemeKind::console || side <= 0) return std::nullopt;
    if (!(followsRingGradient() || (isFan && appearance.groupMatchesDuzi))) return std::nullopt;
    if (isFan && fanFrame) return fanFrame;
    const Box b = outline(pieces).controlBounds();
    return Box{b.x / side, b.y / side, b.width / side, b.height / side};
}

Vec2 DuziWedgeView::gradientStart(const std::optional<Box>& box) const
{
    return box ? Vec2{0.5, box->y} : Vec2{0.5, 0};
}

Vec2 DuziWedgeView::gradientEnd(const std::optional<Box>& box) const
{
    if (!box) return {0.5, 1};
    // The original theme ends its gradient beyond the box, so the seat shows only the first part
    // of it. A box at y 0.2 with height 0.4 ends at 0.96 there and at 0.6 elsewhere.
    const double f = theme == DuziThemeKind::original ? 1.9 : 1.0;
    return {0.5, box->y + box->height * f};
}

Rgba DuziWedgeView::haloAccent() const
{
    if (appearance.glowColour == DuziGlowColour::slot || appearance.glowColour == DuziGlowColour::blue)
        return whiteArcPlain ? DuziGlowPalette::mutedGlowBlue() : Rgba{0.88, 0.93, 1.0, 1};
    const Rgba soft = DuziGlowPalette::softGlowColour(appearance);
    return whiteArcPlain ? DuziGlowPalette::blendColour({0, 0, 0, 1}, soft, 0.78)
                         : DuziGlowPalette::blendColour({1, 1, 1, 1}, soft, 0.45);
}

// The distance from the seat's middle to its farthest corner, plus 8.3 percent, but never under 52
// * scale. Radii 50 and 100 over a quarter turn put the outer corners about 70.8 away, which gives
// about 76.7 at scale 1.
double DuziWedgeView::chargeReach() const
{
    const double a = midAngle();
    const double r = midRadius();
    const Vec2 mid{r * std::cos(a), r * std::sin(a)};
    double far = 0;
    for (double angle : {shape.startAngle, shape.endAngle})
        for (double radius : {shape.innerRadius, shape.outerRadius}) {
            const double dx = radius * std::cos(angle) - mid.x;
            const double dy = radius * std::sin(angle) - mid.y;
            far = std::max(far, std::hypot(dx, dy));
        }
    return std::max(52 * scale, far * 1.083);
}

} // namespace vorn
