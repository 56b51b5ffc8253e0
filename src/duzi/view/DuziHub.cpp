#include "duzi/view/DuziHub.h"

#include "base/HexColour.h"
#include "duzi/view/DuziGrainTexture.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziAppearance.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

Rgba white(double a) { return {1, 1, 1, a}; }
Rgba black(double a) { return {0, 0, 0, a}; }
Rgba withAlpha(Rgba c, double a) { return {c.red, c.green, c.blue, c.alpha * a}; }
Rgba blend(Rgba from, Rgba to, double t)
{
    return {from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
            from.blue + (to.blue - from.blue) * t, from.alpha + (to.alpha - from.alpha) * t};
}

LinearGradient vertical(Vec2 centre, double r, std::vector<GradientStop> stops)
{
    return LinearGradient{std::move(stops), {centre.x, centre.y - r}, {centre.x, centre.y + r}};
}

Layer disc(Vec2 centre, double r, Fill fill) { return ShapeLayer{Path::circle(centre, r), std::move(fill), std::nullopt}; }

// A circle's border stroked inside the circle.
Layer innerRing(Vec2 centre, double r, double width, Fill paint)
{
    return ShapeLayer{Path::circle(centre, std::max(r - width / 2, 0.0)), std::nullopt, Stroke{std::move(paint), width}};
}

Layer group(std::vector<Layer> children, double opacity = 1)
{
    GroupLayer g;
    g.children = std::move(children);
    g.opacity = opacity;
    return g;
}

Layer scaledAbout(Layer content, Vec2 centre, double s)
{
    GroupLayer g;
    g.transform = AffineTransform::scalingAbout(centre, s);
    g.children.push_back(std::move(content));
    return g;
}

// A design view drawn in its own frame of `side`, centred on `centre`.
Layer centredDrawing(DuziDesignDrawing drawing, Vec2 centre, double side)
{
    GroupLayer g;
    g.transform = AffineTransform::translation(centre.x - side / 2, centre.y - side / 2);
    g.children.push_back(std::move(drawing.layer));
    return g;
}

double hoverGlossLevel(const DuziViewLook& look)
{
    const double k = look.appearance.hoverGloss * (look.paint.isDark ? 1.2 : 0.85);
    return k >= 0 ? std::min(k / 0.72, 1.0) : 0.0;
}

bool obsidianPlainGlow(const DuziViewLook& look)
{
    return look.design() == DuziThemeKind::obsidian && look.appearance.hoverLook == DuziHoverLook::glow;
}

Layer sheenAt(const DuziViewContext& c, double d, double opacity);

void addVisible(std::vector<Layer>& layers, Layer layer)
{
    if (const GroupLayer* g = layer.group(); g && !(g->opacity > 0)) return;
    layers.push_back(std::move(layer));
}

Layer rimLight(Vec2 centre, double r, double scale, bool hovered)
{
    std::vector<GradientStop> stops = hovered ? std::vector<GradientStop>{{0, white(0.82)}, {0.24, white(0.40)}, {0.56, white(0.14)}, {1, white(0.38)}}
                                              : std::vector<GradientStop>{{0, white(0.72)}, {0.24, white(0.26)}, {0.56, white(0.055)}, {1, white(0.26)}};
    return innerRing(centre, r, 1.2 * scale, vertical(centre, r, std::move(stops)));
}

Layer depthStroke(Vec2 centre, double r, double scale)
{
    return innerRing(centre, r, 3 * scale, vertical(centre, r, {{0, black(0.38)}, {1, black(0.14)}}));
}

Layer obsidianGlow(const DuziViewContext& c, Vec2 centre, double side, double opacity)
{
    const DuziAppearance& a = c.look.appearance;
    const Rgba colour = (a.glowColour == DuziGlowColour::slot || a.glowColour == DuziGlowColour::blue)
                            ? Rgba{0.6, 0.66, 1.0, 1}
                            : DuziSeatLayers::glowColour(c);
    const Rgba rim = c.paint().isDark ? blend(white(1), colour, 0.3) : colour;
    const double level = hoverGlossLevel(c.look);
    return group({disc(centre, side / 2, withAlpha(colour, 0.1 * level)),
                  innerRing(centre, side / 2, 1.2 * c.scale(), withAlpha(rim, 0.85 * level))},
                 opacity);
}

Layer hoverFeel(const DuziViewContext& c, Layer content, bool lit)
{
    return c.pieces().apply(ObsidianHubHoverFeel{lit, c.scale(), c.paint().isDark},
                            DuziDesignDrawing{std::move(content), false, std::nullopt}, c.frame).layer;
}

Layer darkFace(const DuziViewContext& c, Vec2 centre, double d, double g, const DuziHub::Levels& levels)
{
    const DuziViewLook& look = c.look;
    const bool obsidian = look.design() == DuziThemeKind::obsidian;
    const double k = obsidian ? 0.62 : 1;
    const double s = d * k;
    const double cR = c.geometry.centerRadius * k;
    const bool metal = look.appearance.palette == DuziPalette::metalV2;
    const bool hovered = look.hubHovered;
    RadialGradient opening;
    opening.stops = DuziHub::openingStops(DuziHub::plainGlassHub(look), g);
    opening.centre = {centre.x - s / 2 + 0.38 * s, centre.y - s / 2 + 0.26 * s};
    opening.endRadius = 1.5 * cR;
    std::vector<Layer> face;
    face.push_back(group({disc(centre, s / 2, opening)}, look.glassOpacity(0.55)));
    if (!metal) {
        face.push_back(depthStroke(centre, s / 2, c.scale()));
        face.push_back(group({rimLight(centre, s / 2, c.scale(), hovered)}, levels.rim));
    }
    // A layer faded out entirely is left out of the tree: it would only cost its blur.
    if (look.originalGlowHover()) addVisible(face, sheenAt(c, s, levels.sheen));
    if (obsidian && obsidianPlainGlow(look)) addVisible(face, obsidianGlow(c, centre, s, levels.obsidianGlow));
    Layer out = hoverFeel(c, group(std::move(face)), obsidian && obsidianPlainGlow(look) && hovered);
    return scaledAbout(std::move(out), centre, levels.press);
}

Layer lightFace(const DuziViewContext& c, Vec2 centre, double d, double g, const DuziHub::Levels& levels)
{
    const DuziViewLook& look = c.look;
    const DuziPaint& p = c.paint();
    Fill fill;
    if (look.usesLiquidGlass() || look.appearance.palette == DuziPalette::metalV2) {
        const bool plain = DuziHub::plainGlassHub(look);
        RadialGradient radial;
        radial.stops = {{0, withAlpha(p.faceTop, plain ? 1 : 0.35 + 0.65 * g)}, {1, withAlpha(p.hub, plain ? 1 : 0.5 + 0.5 * g)}};
        radial.centre = {centre.x - d / 2 + 0.36 * d, centre.y - d / 2 + 0.24 * d};
        radial.endRadius = d;
        fill = radial;
    } else {
        fill = vertical(centre, d / 2, {{0, p.discTop}, {1, p.discBottom}});
    }
    std::vector<Layer> face;
    face.push_back(group({disc(centre, d / 2, fill), innerRing(centre, d / 2, 1.3 * c.scale(), p.hubDuzi)},
                         look.glassOpacity(0.55)));
    if (look.originalGlowHover()) addVisible(face, sheenAt(c, d, levels.sheen));
    return scaledAbout(group(std::move(face)), centre, levels.press);
}

Layer lightGlassHub(const DuziViewContext& c, Vec2 centre, double d, double shown)
{
    std::vector<Layer> layers;
    layers.push_back(disc(centre, d / 2, white(1)));
    if (shown > 0) {
        const double s = c.scale();
        GroupLayer shade;
        GroupLayer blurred;
        blurred.blurRadius = 4.5 * s;
        blurred.children.push_back(disc(centre, d / 2, black(1)));
        blurred.children.push_back(innerRing(centre, d / 2, 3 * s, black(1)));
        shade.children.push_back(std::move(blurred));
        GroupLayer grain;
        grain.opacity = 0.07;
        grain.blendMode = BlendMode::plusLighter;
        grain.children.push_back(disc(centre, d / 2, white(0.5)));
        GroupLayer maskRing;
        maskRing.blurRadius = 2.5 * s;
        maskRing.children.push_back(innerRing(centre, d / 2, 9 * s, white(1)));
        grain.mask = std::make_shared<const Layer>(std::move(maskRing));
        shade.children.push_back(std::move(grain));
        shade.clip = Path::circle(centre, d / 2);
        shade.opacity = shown;
        layers.push_back(std::move(shade));
    }
    return group(std::move(layers));
}

Layer ceramicHub(const DuziViewContext& c, Vec2 centre, double d, double g)
{
    const DuziViewLook& look = c.look;
    const DuziPaint& p = c.paint();
    const double s = c.scale();
    GroupLayer hub;
    if (look.darkCeramicGlass()) {
        RadialGradient opening;
        opening.stops = DuziHub::openingStops(true, 1);
        opening.centre = {centre.x - d / 2 + 0.38 * d, centre.y - d / 2 + 0.26 * d};
        opening.endRadius = 1.5 * d / 2;
        hub.children = movedLayers({disc(centre, d / 2, opening), depthStroke(centre, d / 2, s), rimLight(centre, d / 2, s, look.hubHovered)});
        hub.shadow = Shadow{black(0.5), 6 * s, {0, 2}};
    } else if (look.lightCeramicGlass()) {
        LinearGradient face{{{0, Rgba{0.97, 0.97, 0.97, 1}}, {1, Rgba{0.9, 0.9, 0.9, 1}}},
                            {centre.x - d / 2, centre.y - d / 2}, {centre.x + d / 2, centre.y + d / 2}};
        GroupLayer inner;
        inner.blurRadius = 0.8 * s;
        inner.clip = Path::circle(centre, d / 2);
        inner.children.push_back(innerRing(centre, d / 2, 2.2 * s,
                                           LinearGradient{{{0, black(0.1)}, {1, black(0)}}, {centre.x - d / 2, centre.y - d / 2}, centre}));
        hub.children = movedLayers({disc(centre, d / 2, face), innerRing(centre, d / 2, 0.9 * s, black(0.11)), Layer(std::move(inner))});
        hub.shadow = Shadow{black(0.1), 3 * s, {0, s}};
    } else {
        RadialGradient face;
        face.stops = {{0, withAlpha(p.hub, 0.5 + 0.5 * g)}, {1, withAlpha(p.faceBottom, 0.4 + 0.6 * g)}};
        face.centre = {centre.x - d / 2 + 0.42 * d, centre.y - d / 2 + 0.26 * d};
        face.endRadius = d;
        hub.children = movedLayers({disc(centre, d / 2, face), innerRing(centre, d / 2, 1, p.hubDuzi)});
        if (p.isDark) hub.shadow = Shadow{black(0.5), 6 * s, {0, 2}};
    }
    return hub;
}

double consoleLit(const DuziViewContext& c)
{
    return DuziViewLevels::lookLevel(c, "hub.consoleLit", c.look.hubHovered ? 1 : 0, Animation::spring(0.4, 0.74));
}

// The console hub's boot ring; while it fades in or out it is a group at part opacity.
Layer consoleBootRing(const DuziViewContext& c, Vec2 centre, double d, double lit)
{
    const Rgba ring = withAlpha(colourFromHex(c.look.appearance.consoleLight), 0.9 + 0.1 * lit);
    DuziBootCentreDuzi boot{DuziViewStaging::currentSigT(c), DuziViewStaging::currentSigC(c), ring, (1.5 + 0.5 * lit) * c.scale(), d};
    return centredDrawing(c.pieces().draw(boot, c.frame), centre, d);
}

bool bootsConsoleHub(const DuziViewContext& c)
{
    return c.look.designMoves && c.profile().signature == DuziSignature::boot && DuziHub::content(c.look) == DuziHub::Content::consoleHub;
}

bool empty(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    while (group && group->children.size() == 1) group = group->children.front().group();
    return group && group->children.empty();
}

// Whether the layer is a fade in progress: a group at part opacity, perhaps placed by groups around it.
bool fading(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    while (group && group->opacity == 1 && group->children.size() == 1) group = group->children.front().group();
    return group && !group->children.empty() && group->opacity > 0 && group->opacity < 1;
}

// The boot ring while it is steady, and so part of the kept hub; none before it shows or while it fades
// (then it is drawn over the kept hub by DuziHub::fadingBootRing).
std::optional<Layer> steadyBootRing(const DuziViewContext& c, Vec2 centre, double d, double lit)
{
    Layer boot = consoleBootRing(c, centre, d, lit);
    if (fading(boot) || empty(boot)) return std::nullopt;
    return boot;
}

Layer consoleHub(const DuziViewContext& c, Vec2 centre, double d, double g, double lit)
{
    const DuziViewLook& look = c.look;
    const DuziPaint& p = c.paint();
    const double s = c.scale();
    const Rgba light = colourFromHex(look.appearance.consoleLight);
    Rgba fill = p.hub;
    if (look.usesLiquidGlass()) fill = withAlpha(p.hub, 0.55 + 0.45 * g);
    else if (!p.isDark && look.appearance.palette != DuziPalette::metalV2) fill = p.discTop;
    GroupLayer discGroup;
    discGroup.children.push_back(group({disc(centre, d / 2, fill)}, look.glassOpacity(0.6)));
    RadialGradient bloom{{{0, withAlpha(light, 0)}, {0.55, withAlpha(light, 0)}, {0.82, withAlpha(light, 0.12)}, {1, withAlpha(light, 0.3)}},
                         centre, 0, d / 2};
    discGroup.children.push_back(group({disc(centre, d / 2, bloom)}, lit));
    const double width = 1.5 + 0.5 * lit;
    const Rgba ring = withAlpha(light, 0.9 + 0.1 * lit);
    if (look.designMoves && c.profile().signature == DuziSignature::boot) {
        // Before it shows there is nothing to draw, and the kept hub is the same as while it fades.
        if (auto boot = steadyBootRing(c, centre, d, lit)) discGroup.children.push_back(std::move(*boot));
    } else {
        discGroup.children.push_back(innerRing(centre, d / 2, width * s, ring));
    }
    if (lit > 0.001) discGroup.shadow = Shadow{withAlpha(light, 0.7 * lit), 3.5 * s, {0, 0}};
    return discGroup;
}

// The console hub's halo, which pulses under its disc.
Layer consoleHalo(const DuziViewContext& c, Vec2 centre, double d)
{
    const Rgba light = colourFromHex(c.look.appearance.consoleLight);
    return centredDrawing(c.pieces().draw(DuziConsoleHalo{d, c.scale(), light, c.look.hubHovered, "hub"}, c.frame), centre, d);
}

const double dialLevels[2][4] = {{0.17, 0.26, 0.12, 0.33}, {0.8, 0.9, 0.72, 0.86}};

Layer dialGrid(Vec2 centre, double x, const std::function<Rgba(double)>& colour, bool dark)
{
    GroupLayer grid;
    for (int i = 0; i < 4; ++i) {
        const double v = dialLevels[dark ? 0 : 1][i];
        const Box cell{centre.x - x / 2 + (i % 2) * x / 2, centre.y - x / 2 + (i / 2) * x / 2, x / 2, x / 2};
        grid.children.push_back(ShapeLayer{Path::rect(cell), Fill(colour(v)), std::nullopt});
    }
    grid.clip = Path::circle(centre, x / 2);
    return grid;
}

Layer dialHub(const DuziViewContext& c, Vec2 centre, double d)
{
    const DuziViewLook& look = c.look;
    const double x = d + 8 * c.scale();
    const bool dark = c.paint().isDark;
    RadialGradient gloss{{{0, white(0.28)}, {1, white(0)}}, {centre.x - x / 2 + 0.36 * x, centre.y - x / 2 + 0.22 * x}, 0, 0.7 * x};
    std::vector<Layer> stack;
    stack.push_back(group({dialGrid(centre, x, [](double v) { return Rgba{v, v, v, 1}; }, dark), disc(centre, x / 2, gloss),
                           innerRing(centre, x / 2, 1, c.paint().hubDuzi)},
                          look.glassOpacity(0.55)));
    if (look.usesLiquidGlass()) {
        const double base = dark ? 0.22 : 0.82;
        stack.push_back(dialGrid(centre, x,
                                 [base](double v) {
                                     const double t = 1.7 * (v - base);
                                     return t >= 0 ? white(std::min(t, 0.4)) : black(std::min(-t, 0.4));
                                 },
                                 dark));
    }
    return group(std::move(stack));
}

// A design's hub ornament, or a plain disc in the paint while the designs do not draw that ornament yet.
Layer ornamentOrDisc(const DuziViewContext& c, DuziDesignDrawing drawing, Vec2 centre, double side, double discDiameter)
{
    const GroupLayer* drawn = drawing.layer.group();
    if (drawn && drawn->children.empty() && !drawn->mask)
        return group({disc(centre, discDiameter / 2, vertical(centre, discDiameter / 2, {{0, c.paint().faceTop}, {1, c.paint().hub}})),
                      innerRing(centre, discDiameter / 2, 1.2 * c.scale(), c.paint().hubDuzi)});
    return centredDrawing(std::move(drawing), centre, side);
}

} // namespace

namespace {

bool faceContent(const DuziViewLook& look)
{
    const DuziHub::Content content = DuziHub::content(look);
    return content == DuziHub::Content::darkFace || content == DuziHub::Content::lightFace;
}

bool usesRim(const DuziViewLook& look)
{
    return DuziHub::content(look) == DuziHub::Content::darkFace && look.appearance.palette != DuziPalette::metalV2;
}

bool usesObsidianGlow(const DuziViewLook& look)
{
    const DuziHub::Content content = DuziHub::content(look);
    return obsidianPlainGlow(look) &&
           ((content == DuziHub::Content::darkFace && look.design() == DuziThemeKind::obsidian) ||
            content == DuziHub::Content::obsidianHub);
}

} // namespace

DuziHub::Levels DuziHub::liveLevels(const DuziViewContext& c)
{
    const DuziViewLook& look = c.look;
    const bool hovered = look.hubHovered;
    const bool pressing = hovered && look.originalGlowHover();
    Levels levels;
    if (faceContent(look))
        levels.press = DuziViewLevels::lookLevel(c, "hub.press", pressing ? 0.965 : 1, Animation::timingCurve(0.2, 0.7, 0.2, 1.0, 0.6));
    if (usesRim(look)) levels.rim = DuziViewLevels::lookLevel(c, "hub.rimLight", pressing ? 0.12 : 1, Animation::easeOut(0.5));
    if (faceContent(look) && look.originalGlowHover())
        levels.sheen = DuziViewLevels::lookLevel(c, "hub.sheen", hovered ? 1 : 0, Animation::easeOut(0.5));
    if (usesObsidianGlow(look))
        levels.obsidianGlow = DuziViewLevels::lookLevel(c, "hub.obsidianGlow", hovered ? 1 : 0, Animation::easeOut(0.5));
    if (content(look) == Content::lightGlass)
        levels.pressShade = DuziViewLevels::lookLevel(c, "hub.pressShade", hovered && !look.haloPlainGlowHover() ? 1 : 0,
                                                      Animation::easeOut(0.18));
    if (content(look) == Content::consoleHub) levels.consoleLit = consoleLit(c);
    return levels;
}

DuziHub::Levels DuziHub::settledLevels(const DuziViewContext& c, bool lit)
{
    const DuziViewLook& look = c.look;
    Levels levels;
    levels.rim = lit && usesRim(look) && look.originalGlowHover() ? 0.12 : 1;
    levels.sheen = lit && faceContent(look) && look.originalGlowHover() ? 1 : 0;
    levels.obsidianGlow = lit && usesObsidianGlow(look) ? 1 : 0;
    levels.pressShade = lit && content(look) == Content::lightGlass && !look.haloPlainGlowHover() ? 1 : 0;
    levels.consoleLit = lit && content(look) == Content::consoleHub ? 1 : 0;
    // The hover's discrete looks (the rim's stops, the pieces told the hub is hovered) are part of the
    // picture too, so each settled end is kept once per hover state.
    levels.tag = std::string(lit ? "|lit" : "|rest") + (look.hubHovered ? "|over" : "|away");
    return levels;
}

bool DuziHub::pressesWholeBody(const DuziViewLook& look)
{
    // Only the face shrinks: a liquid plate, gem ring or metal edge around it keeps its size.
    return faceContent(look) && !look.usesLiquidGlass() && !look.gemHover() && look.appearance.palette != DuziPalette::metalV2;
}

std::vector<GradientStop> DuziHub::openingStops(bool fullOpacity, double level)
{
    const double l = std::clamp(level, 0.0, 1.0);
    const double k = 0.16 + 0.84 * l;
    const double levels[4] = {0.26, 0.09, 0.02, 0.06};
    const double locations[4] = {0, 0.42, 0.8, 1};
    const double opacities[4] = {0.92, 0.86, 0.8, 0.86};
    std::vector<GradientStop> stops;
    for (int i = 0; i < 4; ++i)
        stops.push_back({locations[i], Rgba{levels[i], levels[i], levels[i], fullOpacity ? 1.0 : opacities[i] * k}});
    return stops;
}

bool DuziHub::plainGlassHub(const DuziViewLook& look)
{
    if (look.usesLiquidGlass()) return false;
    const auto d = look.design();
    if (d == DuziThemeKind::solaris || d == DuziThemeKind::original || d == DuziThemeKind::ceramic) return true;
    return look.darkObsidianOrHaloGlass() || look.darkChromeConsoleOrDialGlass();
}

bool DuziHub::chromeOpeningDome(const DuziViewLook& look)
{
    return look.design() == DuziThemeKind::chrome && !look.usesLiquidGlass() && look.paint.isDark;
}

DuziHub::Content DuziHub::content(const DuziViewLook& look)
{
    const auto d = look.design();
    const bool obsidianOrHalo = d == DuziThemeKind::obsidian || d == DuziThemeKind::halo;
    if (d == DuziThemeKind::ceramic && look.usesLiquidGlass()) return Content::none;
    if (obsidianOrHalo && look.darkObsidianOrHaloGlass()) return Content::darkFace;
    if (obsidianOrHalo && look.lightObsidianOrHaloGlass()) return Content::lightGlass;
    switch (d) {
    case DuziThemeKind::solaris: return Content::sun;
    case DuziThemeKind::chrome: return Content::chromeCentre;
    case DuziThemeKind::obsidian: return Content::obsidianHub;
    case DuziThemeKind::ceramic: return Content::ceramicHub;
    case DuziThemeKind::halo: return Content::haloHub;
    case DuziThemeKind::console: return Content::consoleHub;
    case DuziThemeKind::dial: return Content::dialHub;
    case DuziThemeKind::original: break;
    }
    return look.paint.isDark ? Content::darkFace : Content::lightFace;
}

Layer DuziHub::hubBody(const DuziViewContext& c, double d, double g) { return hubBody(c, d, g, liveLevels(c)); }

Layer DuziHub::hubBody(const DuziViewContext& c, double d, double g, const Levels& levels)
{
    GroupLayer body;
    body.children = hubParts(c, d, g, levels).layers;
    // Levels with a tag are one of the hub's kept pictures, which its caller keeps whole (shadow and all).
    if (levels.tag.empty())
        body.key = "hub|" + c.view.group.id.toString() + "|" + c.look.lookKey() + "|" + std::to_string(c.scale()) + "|" + std::to_string(d);
    return body;
}

DuziHub::Parts DuziHub::hubParts(const DuziViewContext& c, double d, double g, const Levels& levels)
{
    const DuziViewLook& look = c.look;
    const DuziThemeKind design = look.design();
    const Vec2 centre = c.centre();
    const double s = c.scale();
    const bool metal = look.appearance.palette == DuziPalette::metalV2;
    Parts parts;

    // 1. The glass plate.
    if (look.usesLiquidGlass() && design != DuziThemeKind::solaris) {
        double x = d;
        if (design == DuziThemeKind::obsidian) x *= 0.62;
        if (design == DuziThemeKind::dial) x += 8 * s;
        if (design == DuziThemeKind::chrome) x *= 1.4;
        DuziLiquidPlate plate;
        plate.shape = design == DuziThemeKind::chrome ? c.pieces().path(DuziChromeOpeningShape{}, {0, 0, x, x})
                                                      : Path::circle({x / 2, x / 2}, x / 2);
        plate.kind = look.appearance.trueLiquidGlass ? DuziGlassKind::liquid : DuziGlassKind::frost;
        plate.isDark = c.paint().isDark;
        plate.scale = s;
        plate.glass = metal ? look.appearance.glass : look.appearance.centreGlass;
        plate.transparency = look.appearance.materialTransparency();
        plate.isHovering = look.hubHovered;
        plate.isPreview = c.view.isPreview;
        plate.drawsEdge = design != DuziThemeKind::obsidian ||
                          (look.appearance.liquidGlass && !look.appearance.trueLiquidGlass);
        plate.frostsSmallPiece = design == DuziThemeKind::halo;
        plate.edgeLens = design == DuziThemeKind::ceramic;
        GroupLayer placed;
        placed.transform = AffineTransform::translation(centre.x - x / 2, centre.y - x / 2);
        // The plate draws in its own square: its glass finds the picture behind the view from there.
        DuziDesignFrame plateFrame = c.frame;
        plateFrame.environment.backdropOrigin = {c.frame.environment.backdropOrigin.x - (centre.x - x / 2),
                                                 c.frame.environment.backdropOrigin.y - (centre.y - x / 2)};
        placed.children.push_back(c.pieces().draw(plate, plateFrame).layer);
        if (metal && !c.paint().isDark) placed.multiply = Rgba{0.95, 0.95, 0.95, 1};
        parts.layers.push_back(std::move(placed));
    }

    // 2. The design's content.
    switch (content(look)) {
    case Content::none: break;
    case Content::darkFace: parts.layers.push_back(darkFace(c, centre, d, g, levels)); break;
    case Content::lightFace: parts.layers.push_back(lightFace(c, centre, d, g, levels)); break;
    case Content::lightGlass: parts.layers.push_back(lightGlassHub(c, centre, d, levels.pressShade)); break;
    case Content::sun: {
        SolarisSun sun{0.8 * d, s, c.paint().isDark, !c.view.isPreview, look.appearance.solarisSun, look.appearance.solarisLight};
        parts.layers.push_back(ornamentOrDisc(c, c.pieces().draw(sun, c.frame), centre, 0.8 * d, d));
        break;
    }
    case Content::chromeCentre: {
        DuziChromeCentre chrome;
        chrome.radius = c.geometry.centerRadius;
        chrome.scale = s;
        chrome.isHovered = look.hubHovered;
        chrome.glass = g;
        chrome.isDark = c.paint().isDark;
        chrome.drawsOutline = true;
        if (!look.usesLiquidGlass()) chrome.openingFill = c.paint().isDark ? Rgba{0, 0, 0, 1} : Rgba{0.93, 0.93, 0.93, 1};
        chrome.openingDome = chromeOpeningDome(look);
        const double side = 2 * c.geometry.centerRadius * 1.4;
        parts.layers.push_back(ornamentOrDisc(c, c.pieces().draw(chrome, c.frame), centre, side, d));
        break;
    }
    case Content::obsidianHub: {
        std::vector<Layer> stack;
        if (!look.usesLiquidGlass()) {
            GroupLayer glint;
            glint.blendMode = BlendMode::screen;
            glint.children.push_back(disc(centre, 0.42 * d, RadialGradient{{{0, white(0.55)}, {0.5, white(0.14)}, {1, white(0)}}, centre, 0, 0.42 * d}));
            stack.push_back(std::move(glint));
        }
        std::vector<Layer> core;
        core.push_back(group({disc(centre, 0.31 * d, c.paint().hub)}, look.glassOpacity(0.6)));
        if (obsidianPlainGlow(look)) addVisible(core, obsidianGlow(c, centre, 0.62 * d, levels.obsidianGlow));
        stack.push_back(hoverFeel(c, group(std::move(core)), look.hubHovered && obsidianPlainGlow(look)));
        parts.layers.push_back(group(std::move(stack)));
        break;
    }
    case Content::ceramicHub: parts.layers.push_back(ceramicHub(c, centre, d, g)); break;
    case Content::haloHub: {
        if (look.usesLiquidGlass())
            parts.layers.push_back(group({disc(centre, d / 2, withAlpha(c.paint().hub, 0.35 + 0.65 * g))}, look.glassOpacity(0.6)));
        else
            parts.layers.push_back(disc(centre, d / 2, c.paint().faceTop));
        break;
    }
    case Content::consoleHub:
        parts.halo = parts.layers.size();
        parts.layers.push_back(consoleHalo(c, centre, d));
        parts.layers.push_back(consoleHub(c, centre, d, g, levels.consoleLit));
        break;
    case Content::dialHub: parts.layers.push_back(dialHub(c, centre, d)); break;
    }

    // 3. The gem hover ring.
    if (look.gemHover()) {
        double x = d;
        if (design == DuziThemeKind::dial) x = d + 8 * s;
        else if (design == DuziThemeKind::obsidian && look.darkObsidianOrHaloGlass()) x = 0.62 * d;
        parts.layers.push_back(centredDrawing(c.pieces().draw(DuziEdgeCentreHover{look.hubHovered, s, x, "hub"}, c.frame), centre, x));
    }

    // 4. The metal edge.
    if (metal && design != DuziThemeKind::chrome) {
        double a = d;
        if (design == DuziThemeKind::dial) a = d + 8 * s;
        else if (design == DuziThemeKind::obsidian) a = 0.62 * d;
        const double w = 1.2 * s;
        const double canvas = a + 8 * w;
        DuziMetalEdge edge;
        edge.shape = Path::circle({canvas / 2, canvas / 2}, a / 2);
        edge.canvas = canvas;
        edge.fieldSize = 0.3 * c.geometry.size();
        edge.width = w;
        edge.exposure = 1.0f;
        edge.fringeAmount = 0.5f;
        parts.layers.push_back(centredDrawing(c.pieces().draw(edge, c.frame), centre, canvas));
    }
    return parts;
}

std::optional<Layer> DuziHub::fadingBootRing(const DuziViewContext& c, double d)
{
    if (!bootsConsoleHub(c)) return std::nullopt;
    Layer ring = consoleBootRing(c, c.centre(), d, consoleLit(c));
    if (!fading(ring)) return std::nullopt;
    return ring;
}

bool DuziHub::holdsBootRing(const DuziViewContext& c, double d, double lit)
{
    return bootsConsoleHub(c) && steadyBootRing(c, c.centre(), d, lit).has_value();
}

DuziHub::SheenTable DuziHub::sheenTable(bool dark, bool glass)
{
    if (dark) return {glass ? 0.10 : 0.34, glass ? 0.15 : 0.22, glass ? 0.45 : 0.8, {white(1), white(0.32), white(0.08)}};
    return {glass ? 0.04 : 0.07, 0.55, 0.26, {black(0.6), black(0.192), black(0.048)}};
}

Layer DuziHub::hubSheen(const DuziViewContext& c, double d) { return sheenAt(c, d, liveLevels(c).sheen); }

namespace {

Layer sheenAt(const DuziViewContext& c, double d, double opacity)
{
    const Vec2 centre = c.centre();
    const double r = d / 2;
    const double s = c.scale();
    const DuziHub::SheenTable t = DuziHub::sheenTable(c.paint().isDark, c.look.usesLiquidGlass());
    const Vec2 bottomTrailing{centre.x + r, centre.y + r};
    std::vector<Layer> layers;
    layers.push_back(disc(centre, r, black(t.base)));
    layers.push_back(disc(centre, r, LinearGradient{{{0, white(t.beta)}, {0.5, white(t.beta * 0.32)}, {1, white(0)}}, bottomTrailing,
                                                    {centre.x - r + 0.3 * d, centre.y - r + 0.25 * d}}));
    GroupLayer shade;
    shade.clip = Path::circle(centre, r);
    GroupLayer moved;
    moved.transform = AffineTransform::translation(1.5 * s, 3.5 * s);
    moved.blurRadius = 4.5 * s;
    moved.children.push_back(innerRing(centre, r, 12 * s, black(t.gamma)));
    shade.children.push_back(std::move(moved));
    layers.push_back(std::move(shade));
    layers.push_back(innerRing(centre, r, 1.8 * s,
                               LinearGradient{{{0, t.rim[0]}, {0.5, t.rim[1]}, {1, t.rim[2]}}, bottomTrailing, {centre.x - r, centre.y - r}}));
    return group(std::move(layers), opacity);
}

} // namespace

std::optional<Layer> DuziHub::hubShade(const DuziViewContext& c, double d)
{
    const auto design = c.design();
    if (design == DuziThemeKind::ceramic || design == DuziThemeKind::chrome || design == DuziThemeKind::solaris) return std::nullopt;
    if (c.look.usesLiquidGlass() || c.look.appearance.palette == DuziPalette::metalV2 || c.paint().isDark) return std::nullopt;
    const Vec2 centre = c.centre();
    const double r = d / 2;
    return group({disc(centre, r, RadialGradient{{{0, black(0)}, {0.74, black(0)}, {1, black(0.045)}}, centre, 0, r}),
                  disc(centre, r, RadialGradient{{{0, black(0)}, {0.78, black(0)}, {1, black(0.04)}},
                                                 {centre.x - r + 0.43 * d, centre.y - r + 0.40 * d}, 0, 1.06 * r})});
}

} // namespace vorn
