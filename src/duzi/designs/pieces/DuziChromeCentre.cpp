#include "duzi/designs/pieces/DuziChromeCentre.h"

#include "duzi/designs/pieces/DuziChromeLivingLight.h"
#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziChromeTexture.h"
#include "duzi/designs/pieces/DuziHoverFade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHoverFade = 0.18;

Rgba grey(double g) { return {g, g, g, 1}; }
Rgba white(double a) { return {1, 1, 1, a}; }
Rgba black(double a) { return {0, 0, 0, a}; }
double radians(double degrees) { return degrees * kPi / 180; }

Layer centreStroked(const Path& path, Fill paint, double width, double opacity = 1)
{
    Stroke stroke;
    stroke.paint = std::move(paint);
    stroke.width = width;
    GroupLayer group;
    group.opacity = opacity;
    group.children.push_back(ShapeLayer{path, std::nullopt, stroke});
    return group;
}

LinearGradient topToBottom(double side, std::vector<GradientStop> stops)
{
    return LinearGradient{std::move(stops), {side / 2, 0}, {side / 2, side}};
}

Layer starHub(double x, double d)
{
    const Box square = Box::centred({x / 2, x / 2}, d, d);
    const Path star = DuziStarShape{0.9, 180}.path(square);
    const std::vector<GradientStop> brushed{{0, grey(0.3)},    {0.12, grey(0.96)}, {0.26, grey(0.42)},
                                            {0.38, grey(0.88)}, {0.52, grey(0.2)},  {0.64, grey(0.92)},
                                            {0.78, grey(0.34)}, {0.88, grey(0.99)}, {1, grey(0.3)}};
    GroupLayer hub;
    hub.compositingGroup = true;
    hub.key = "chromeStarHub";
    const double start = radians(-35);
    hub.children.push_back(ShapeLayer{star, Fill(AngularGradient{brushed, square.centre(), start, start + 2 * kPi}), std::nullopt});
    GroupLayer overlay;
    overlay.blendMode = BlendMode::overlay;
    overlay.children.push_back(ShapeLayer{star,
                                          Fill(LinearGradient{evenStops({white(0.35), Rgba{0, 0, 0, 0}, black(0.35)}),
                                                              {square.x, square.y},
                                                              {square.x + square.width, square.y + square.height}}),
                                          std::nullopt});
    hub.children.push_back(std::move(overlay));
    return hub;
}

Layer dome(double x, double scale, bool hovered, const Path& opening)
{
    GroupLayer dome;
    dome.clip = opening;
    dome.key = hovered ? "chromeDome.hovered" : "chromeDome";
    dome.children.push_back(ShapeLayer{opening, Fill(black(1)), std::nullopt});
    const Box disc = Box::centred({x / 2, x / 2}, 0.69 * x, 0.69 * x);
    GroupLayer glow;
    glow.opacity = 0.5;
    glow.children.push_back(ShapeLayer{Path::circle(disc.centre(), disc.width / 2),
                                       Fill(chromeOpeningGradient(true, 0.345 * x, 1, disc)), std::nullopt});
    dome.children.push_back(std::move(glow));
    dome.children.push_back(centreStroked(opening, topToBottom(x, {{0, black(0.38)}, {1, black(0.14)}}), 3.6 * scale, 0.5));
    const std::vector<GradientStop> lip = hovered
        ? std::vector<GradientStop>{{0, white(0.82)}, {0.24, white(0.40)}, {0.56, white(0.14)}, {1, white(0.38)}}
        : std::vector<GradientStop>{{0, white(0.72)}, {0.24, white(0.26)}, {0.56, white(0.055)}, {1, white(0.26)}};
    dome.children.push_back(centreStroked(opening, topToBottom(x, lip), 1.4 * scale, 0.5));
    return dome;
}

// The texture's shape in white, for its hover glows and brightening.
Layer silhouette(const ImageLayer& texture)
{
    GroupLayer white;
    white.brightness = 1;
    white.children.push_back(texture);
    return white;
}

Layer bezelTexture(double x, double hover)
{
    GroupLayer stack;
    const auto pixels = sharedChromeTexture();
    if (!pixels) return stack;
    const double side = 1.15 * x;
    const ImageLayer texture{pixels, kChromeTextureContentId, Box::centred({x / 2, x / 2}, side, side), true};
    if (hover > 0) {
        // Two white glows spread from the bezel's edges: its silhouette blurred once per size, faded.
        for (const auto& [radius, opacity, name] : {std::tuple{0.09 * x, 0.16, "chromeGlowWide"}, std::tuple{0.035 * x, 0.19, "chromeGlowNear"}}) {
            GroupLayer glow;
            glow.key = name;
            glow.blurRadius = radius;
            glow.children.push_back(silhouette(texture));
            glow.opacity = opacity * hover;
            stack.children.push_back(std::move(glow));
        }
    }
    GroupLayer face;
    face.key = "chromeTexture";
    face.children.push_back(texture);
    stack.children.push_back(std::move(face));
    return stack;
}

// Brightness raised by 0.18 where the texture is opaque: its silhouette added on top of what is drawn.
Layer bezelBrightening(double x, double hover)
{
    GroupLayer brighter;
    const auto pixels = sharedChromeTexture();
    if (!pixels || !(hover > 0)) return brighter;
    const double side = 1.15 * x;
    brighter.key = "chromeBrighten";
    brighter.blendMode = BlendMode::plusLighter;
    brighter.opacity = 0.18 * hover;
    brighter.children.push_back(silhouette(ImageLayer{pixels, kChromeTextureContentId, Box::centred({x / 2, x / 2}, side, side), true}));
    return brighter;
}

} // namespace

RadialGradient chromeOpeningGradient(bool opaque, double radius, double level, std::optional<Box> frame)
{
    const Box box = frame.value_or(Box{0, 0, 2 * radius, 2 * radius});
    const double l = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    const double s = 0.16 + 0.84 * l;
    const auto stop = [&](double location, double g, double alpha) {
        return GradientStop{location, Rgba{g, g, g, opaque ? 1.0 : alpha * s}};
    };
    return RadialGradient{{stop(0, 0.26, 0.92), stop(0.42, 0.09, 0.86), stop(0.8, 0.02, 0.8), stop(1, 0.06, 0.86)},
                          {box.x + 0.38 * box.width, box.y + 0.26 * box.height},
                          0,
                          1.5 * radius};
}

Layer duziChromeOpeningRim(double side, double scale, double hoverLevel)
{
    GroupLayer rim;
    if (!(hoverLevel > 0) || !(side > 0)) return rim;
    const double a = 0.34 * side;
    const Path opening = duziChromeOpeningPath({0, 0, side, side});
    GroupLayer bands;
    bands.blurRadius = 0.04 * a;
    for (const auto& [w, o] : chromeRimBands) {
        Stroke stroke;
        stroke.paint = white(o);
        stroke.width = 2 * w * a;
        bands.children.push_back(ShapeLayer{opening, std::nullopt, stroke});
    }
    GroupLayer clipped;
    clipped.clip = opening;
    clipped.key = "chromeOpeningRim";
    clipped.children.push_back(std::move(bands));
    Stroke edge;
    edge.paint = white(0.4);
    edge.width = std::max(2.4 * scale, 0.012 * a);
    clipped.children.push_back(ShapeLayer{opening, std::nullopt, edge});

    const double start = radians(-30);
    GroupLayer mask;
    mask.children.push_back(ShapeLayer{Path::rect({0, 0, side, side}),
                                       Fill(AngularGradient{{{0, white(0.55)}, {0.35, white(0.85)}, {0.7, white(1)}, {1, white(0.55)}},
                                                            {side / 2, side / 2}, start, start + 2 * kPi}),
                                       std::nullopt});
    clipped.mask = std::make_shared<const Layer>(std::move(mask));
    rim.children.push_back(std::move(clipped));
    rim.opacity = std::clamp(hoverLevel, 0.0, 1.0);
    return rim;
}

DuziDesignDrawing duziChromeCentre(const DuziChromeCentre& centre, const DuziDesignFrame& frame)
{
    DuziDesignDrawing drawing;
    const double d = 2 * centre.radius;
    if (!std::isfinite(d) || d <= 0) return drawing;
    const double x = 1.4 * d;
    const double scale = std::isfinite(centre.scale) && centre.scale > 0 ? centre.scale : 1;
    if (!centre.drawsOutline) {
        drawing.layer = starHub(x, d);
        return drawing;
    }
    bool animating = false;
    const double hover = duziHoverLevel(frame.store, "chromeCentre.hover", centre.isHovered, frame.environment.time, kHoverFade, animating);
    const Path opening = duziChromeOpeningPath({0, 0, x, x});
    GroupLayer bezel;
    // At rest or fully hovered nothing beneath the light changes: the opening and the texture with its
    // glows are kept as one picture, composited once a frame instead of once a layer. Only while the
    // hover fades do the glows change opacity layer by layer. The brightening adds to whatever lies
    // beneath the texture's soft edge, so it stays a layer of its own.
    GroupLayer still;
    const bool steady = !(hover > 0 && hover < 1);
    GroupLayer& beneath = steady ? still : bezel;
    if (centre.openingDome) beneath.children.push_back(dome(x, scale, centre.isHovered, opening));
    else if (centre.openingFill) beneath.children.push_back(ShapeLayer{opening, Fill(*centre.openingFill), std::nullopt});
    beneath.children.push_back(bezelTexture(x, hover));
    if (steady) {
        still.key = hover > 0 ? "chromeBezel.hovered" : "chromeBezel";
        bezel.children.push_back(std::move(still));
    }
    if (hover > 0) bezel.children.push_back(bezelBrightening(x, hover));
    DuziDesignDrawing light = duziChromeLivingLight(x, frame);
    bezel.children.push_back(std::move(light.layer));
    if (centre.openingFill) bezel.children.push_back(duziChromeOpeningRim(x, scale, hover));
    drawing.layer = std::move(bezel);
    drawing.animating = animating;
    drawing.tickInterval = light.tickInterval;
    return drawing;
}

DuziDesignDrawing duziChromeCentreCutOut(const DuziChromeCentreCutOut& cutOut, DuziDesignDrawing content)
{
    if (!cutOut.active) return content;
    const double side = cutOut.side;
    const double diameter = cutOut.centre.x > 0 ? cutOut.centre.x : cutOut.centre.y;
    if (!std::isfinite(side) || side <= 0) return content;
    GroupLayer mask;
    mask.compositingGroup = true;
    mask.children.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(white(1)), std::nullopt});
    if (std::isfinite(diameter) && diameter > 0) {
        GroupLayer hole;
        hole.blendMode = BlendMode::destinationOut;
        hole.children.push_back(
            ShapeLayer{duziChromeOutlinePath(Box::centred({side / 2, side / 2}, diameter, diameter)), Fill(black(1)), std::nullopt});
        mask.children.push_back(std::move(hole));
    }
    GroupLayer group;
    group.mask = std::make_shared<const Layer>(std::move(mask));
    group.children.push_back(std::move(content.layer));
    content.layer = std::move(group);
    return content;
}

} // namespace vorn
