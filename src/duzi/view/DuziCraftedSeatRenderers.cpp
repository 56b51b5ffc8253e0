// The seat surfaces of the chrome, ceramic, console and dial designs. They draw the face, edge, glass
// and (ceramic) the dish with its glow; hover looks are the seat view's.
#include "duzi/view/DuziEdgeFade.h"
#include "duzi/view/DuziSeatRenderers.h"
#include "duzi/view/DuziSeatStrokes.h"

#include <cmath>

namespace vorn {

using namespace seatdraw;

namespace {

DuziGlassKind glassKind(const DuziAppearance& a)
{
    return a.trueLiquidGlass ? DuziGlassKind::liquid : a.liquidGlass ? DuziGlassKind::frost : DuziGlassKind::none;
}

// The chrome and dial face: a gradient from the gradient box's top to its end point.
Layer face(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const auto box = w.gradientBox(f.pieces());
    const bool s = w.lit();
    const auto stops = s ? std::vector<GradientStop>{{0, w.paint.faceLit}, {1, w.paint.faceTop}}
                         : std::vector<GradientStop>{{0, w.paint.faceTop}, {1, w.paint.faceBottom}};
    return filled(f.outline, between(stops, w.gradientStart(box), w.gradientEnd(box), w.side));
}

// The dish's circle, `d` wide at the icon point.
Path dish(const DuziWedgeView& w, double d)
{
    return Path::circle({w.side / 2 + w.iconOffset.x, w.side / 2 + w.iconOffset.y}, d / 2);
}

// A stroke laid wholly inside a circle's edge.
Layer innerBorder(const DuziWedgeView& w, double d, Rgba colour, double width)
{
    return stroked(dish(w, d - width), colour, width);
}

DuziLiquidPlate dishPlate(const DuziWedgeView& w, double d, double glass)
{
    DuziLiquidPlate plate;
    plate.shape = dish(w, d);
    plate.kind = w.appearance.trueLiquidGlass ? DuziGlassKind::liquid : DuziGlassKind::frost;
    plate.isDark = w.paint.isDark;
    plate.scale = w.scale;
    plate.glass = glass;
    plate.transparency = w.appearance.materialTransparency();
    plate.isHovering = w.lit();
    plate.isPreview = w.isPreview;
    plate.inWindow = false;
    plate.drawsEdge = true;
    plate.keepsPreviousFrost = false;
    plate.frostsSmallPiece = false;
    plate.edgeLens = true;
    return plate;
}

} // namespace

double DuziSeatRenderers::leadingFadeShare(double sweep)
{
    if (!(sweep > 0.01)) return 0.5;
    return std::min(0.05 / sweep, 0.5);
}

Layer DuziSeatRenderers::chromeSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    GroupLayer group;
    if (f.plate) group.children.push_back(f.plateLayer());
    group.children.push_back(faded(face(f), w.glassOpacityFactor(0.55)));
    if (!w.lit()) {
        group.children.push_back(clippedStroke(f.outline, w.paint.hair, 0.55));
        return group;
    }
    // The lit edge (its 2.2 opacity is drawn at 1), with its first 0.05 radians fading outward.
    const Rgba hair = alpha(w.paint.hair, 2.2);
    const double sweep = w.shape.endAngle - w.shape.startAngle;
    const double p = leadingFadeShare(sweep);
    const Vec2 centre{w.side / 2, w.side / 2};
    const auto angular = [&](bool leading) {
        AngularGradient mask;
        mask.centre = centre;
        mask.startAngle = w.shape.startAngle;
        mask.endAngle = w.shape.endAngle;
        mask.stops = leading ? std::vector<GradientStop>{{0, white(1)}, {p, white(1)}, {p, white(0)}, {1, white(0)}}
                             : std::vector<GradientStop>{{0, white(0)}, {p, white(0)}, {p, white(1)}, {1, white(1)}};
        return mask;
    };
    const Path frame = Path::rect(w.frameBox());
    GroupLayer rest;
    rest.mask = std::make_shared<const Layer>(filled(frame, angular(false)));
    rest.children.push_back(clippedStroke(f.outline, hair, 1.2));
    GroupLayer leadingRadial;
    leadingRadial.mask = std::make_shared<const Layer>(
        filled(frame, RadialGradient{{{0, white(1)}, {1, white(0)}}, centre, w.shape.innerRadius, w.shape.outerRadius}));
    leadingRadial.children.push_back(clippedStroke(f.outline, hair, 1.2));
    GroupLayer leading;
    leading.mask = std::make_shared<const Layer>(filled(frame, angular(true)));
    leading.children.push_back(std::move(leadingRadial));
    group.children.push_back(std::move(rest));
    group.children.push_back(std::move(leading));
    return group;
}

std::optional<Layer> DuziSeatRenderers::glassSheen(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    if (glassKind(w.appearance) == DuziGlassKind::none) return std::nullopt;
    const double u = 0.62 * w.scale;
    return stack({faded(clippedStroke(f.outline, vertical({{0, black(0.38)}, {1, black(0.14)}}, w.side), 3.5 * u),
                        w.paint.isDark ? 1.0 : 0.6),
                  clippedStroke(f.outline, vertical(whiteStops({{0, 0.72}, {0.24, 0.26}, {0.56, 0.055}, {1, 0.26}}), w.side), 1.5 * u),
                  clippedStroke(f.outline, black(w.paint.isDark ? 0.3 : 0.12), 0.6 * u)});
}

Layer DuziSeatRenderers::dialSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const DuziGlassKind kind = glassKind(w.appearance);
    GroupLayer group;
    if (f.plate) group.children.push_back(f.plateLayer());
    group.children.push_back(faded(face(f), kind == DuziGlassKind::frost ? 0 : w.glassOpacityFactor(0.55)));
    group.children.push_back(clippedStroke(f.outline, w.paint.hair, kind == DuziGlassKind::none ? 1.0 : 0.55));
    if (auto sheen = glassSheen(f)) group.children.push_back(std::move(*sheen));
    return group;
}

Layer DuziSeatRenderers::consoleSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const DuziGlassKind kind = glassKind(w.appearance);
    GroupLayer group;
    if (f.plate) group.children.push_back(f.plateLayer());
    const bool shaded = kind != DuziGlassKind::none || w.paint.isDark || w.appearance.palette == DuziPalette::metalV2;
    RadialGradient gradient{{{0, w.paint.faceTop}, {1, shaded ? w.paint.faceBottom : w.paint.faceTop}},
                            {0.34 * w.side, 0.22 * w.side}, 0, 0.62 * w.side};
    group.children.push_back(faded(filled(f.outline, gradient), w.glassOpacityFactor(0.55)));
    group.children.push_back(clippedStroke(f.outline, w.paint.hair, kind == DuziGlassKind::none ? 0.9 : 0.55));
    if (auto sheen = glassSheen(f)) group.children.push_back(std::move(*sheen));
    return group;
}

Layer DuziSeatRenderers::ceramicSeat(const DuziSeatSurface& f)
{
    const DuziWedgeView& w = f.seat;
    const DuziGlassKind kind = glassKind(w.appearance);
    const double d = 46 * w.scale;
    const Vec2 point{w.side / 2 + w.iconOffset.x, w.side / 2 + w.iconOffset.y};
    const Path circle = dish(w, d);
    GroupLayer group;
    if (w.isFan && w.appearance.groupMatchesDuzi) {
        if (kind != DuziGlassKind::none) {
            group.children.push_back(f.pieces().draw(dishPlate(w, d, w.appearance.glass), f.frame.frame).layer);
        } else {
            const double fade = w.paint.isDark ? 0
                                : (w.appearance.theme == DuziThemeKind::ceramic && w.appearance.palette != DuziPalette::metalV2)
                                    ? 0
                                    : w.appearance.edgeFade;
            Layer fill = filled(circle, RadialGradient{{{0, w.paint.discTop}, {1, w.paint.discBottom}},
                                                       {point.x - d / 2 + 0.4 * d, point.y - d / 2 + 0.24 * d}, 0, 0.6 * d});
            group.children.push_back(DuziEdgeFade{fade, 0.5 * d}.body(std::move(fill), point));
        }
        if (kind == DuziGlassKind::none && w.appearance.palette != DuziPalette::metalV2 && w.paint.isDark) {
            const double g = w.appearance.hoverGloss;
            const auto stops = w.lit() ? whiteStops({{0, g * 0.45 + 0.55}, {0.24, g * 0.3 + 0.22}, {0.56, g * 0.1 + 0.08}, {1, g * 0.3 + 0.2}})
                                       : whiteStops({{0, 0.72}, {0.24, 0.26}, {0.56, 0.055}, {1, 0.26}});
            const LinearGradient shade{{{0, black(0.38)}, {1, black(0.14)}}, {point.x, point.y - d / 2}, {point.x, point.y + d / 2}};
            const LinearGradient light{stops, {point.x, point.y - d / 2}, {point.x, point.y + d / 2}};
            group.children.push_back(clippedStroke(circle, shade, 2.4 * w.scale));
            group.children.push_back(clippedStroke(circle, light, 1.1 * w.scale));
        } else {
            group.children.push_back(innerBorder(w, d, w.paint.hair, 0.8));
        }
    } else if (!w.isOnGlass) {
        if (w.seatGlassDrawn())
            group.children.push_back(f.pieces().draw(dishPlate(w, d, w.appearance.groupGlass), f.frame.frame).layer);
        const double top = kind != DuziGlassKind::none ? w.appearance.groupGlass * 0.45 + 0.55 : 1;
        const double bottom = kind != DuziGlassKind::none ? w.appearance.groupGlass * 0.3 + 0.7 : 1;
        Layer fill = filled(circle, RadialGradient{{{0, alpha(w.paint.faceTop, top)}, {1, alpha(w.paint.faceBottom, bottom)}},
                                                   {point.x - d / 2 + 0.4 * d, point.y - d / 2 + 0.26 * d}, 0, 30 * w.scale});
        group.children.push_back(faded(std::move(fill), w.glassOpacityFactor(0.75)));
        group.children.push_back(innerBorder(w, d, w.paint.hair, 0.8));
    }
    if (w.lit()) {
        const double g = w.appearance.hoverGloss;
        const double opacity = w.paint.isDark ? g * 0.3 + 0.22 : g * 0.22 + 0.14;
        group.children.push_back(blurred(filled(Path::circle(point, 27 * w.scale), alpha(w.paint.faceLit, opacity)), 12 * w.scale));
    }
    return group;
}

} // namespace vorn
