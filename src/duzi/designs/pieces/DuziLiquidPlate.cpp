#include "duzi/designs/pieces/DuziLiquidPlate.h"

#include "duzi/designs/pieces/DuziGlassChrome.h"
#include "duzi/designs/pieces/DuziMaterials.h"
#include "duzi/designs/pieces/DuziNativeFrostGlass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace vorn {

namespace {

double plateFinite(double v) { return std::isfinite(v) ? v : 0.0; }
double plateUnit(double v) { return std::clamp(plateFinite(v), 0.0, 1.0); }
double t1(double transparency) { return plateUnit(transparency); }
double t2(double transparency) { return plateUnit(plateFinite(transparency) - 1); }
double finiteScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0; }

Rgba plateWhite(double a) { return {1, 1, 1, plateUnit(a)}; }
Rgba plateBlack(double a) { return {0, 0, 0, plateUnit(a)}; }

Layer plateFilled(const Path& shape, Fill fill) { return ShapeLayer{shape, std::move(fill), std::nullopt}; }

// A gradient from the top edge of the shape's frame to its bottom edge.
LinearGradient plateVertical(const Path& shape, std::vector<GradientStop> stops)
{
    const Box b = shape.controlBounds();
    return LinearGradient{std::move(stops), {b.x + b.width / 2, b.y}, {b.x + b.width / 2, b.y + b.height}};
}

Layer plateStroked(const Path& shape, Fill paint, double width, bool clipped, double opacity = 1)
{
    Stroke stroke;
    stroke.paint = std::move(paint);
    stroke.width = width;
    GroupLayer group;
    if (clipped) group.clip = shape;
    group.opacity = plateUnit(opacity);
    group.children.push_back(ShapeLayer{shape, std::nullopt, stroke});
    return group;
}

void platePushIfAny(GroupLayer& group, Layer layer)
{
    if (const GroupLayer* inner = layer.group(); inner && inner->children.empty()) return;
    group.children.push_back(std::move(layer));
}

Layer sheen(const Path& shape)
{
    return plateFilled(shape, plateVertical(shape, {{0, plateWhite(0.115)}, {0.32, plateWhite(0.032)}, {0.64, plateWhite(0.008)}, {1, plateWhite(0.022)}}));
}

Layer generalStack(const DuziLiquidPlate& plate, const DuziDesignEnvironment& environment)
{
    const DuziGeneralPlatePlan plan = duziGeneralPlatePlan(plate, environment.colourScheme);
    GroupLayer group;
    DuziDesignEnvironment chromeEnvironment = environment;
    chromeEnvironment.colourScheme = plan.chromeScheme;
    DuziDesignDrawing base = duziGlassChromeApply(plan.chrome, {plateFilled(plate.shape, plateBlack(plan.base)), false, std::nullopt},
                                                  chromeEnvironment);
    group.children.push_back(std::move(base.layer));
    if (plan.whiteOverlay > 0) group.children.push_back(plateFilled(plate.shape, plateWhite(plan.whiteOverlay)));
    if (plate.kind == DuziGlassKind::frost) {
        platePushIfAny(group, duziMaterialLayer(DuziMaterial::regular, plate.shape, plan.materialScheme, environment, plan.material));
        if (plan.frostWhite > 0) group.children.push_back(plateFilled(plate.shape, plateWhite(plan.frostWhite)));
    }
    group.children.push_back(sheen(plate.shape));
    if (plate.drawsEdge) group.children.push_back(duziPlateEdges(plate.shape, plate.isDark, plate.scale));
    return group;
}

Layer inWindowLiquidStack(const DuziLiquidPlate& plate, const DuziDesignEnvironment& environment)
{
    const Path& shape = plate.shape;
    const bool dark = plate.isDark;
    const double x = 0.28 + 0.3 * (1 - t1(plate.transparency));
    const double b = dark ? 0.07 : 0.14, c = dark ? 0.34 : 0.55, d = dark ? 0.14 : 0.3, e = dark ? 0.25 : 0.07;
    GroupLayer group;
    platePushIfAny(group, duziMaterialLayer(DuziMaterial::ultraThin, shape, environment.colourScheme, environment, 0.45));
    group.children.push_back(plateFilled(shape, dark ? plateBlack(x) : plateWhite(x)));
    const Box box = shape.controlBounds();
    group.children.push_back(plateFilled(shape, LinearGradient{{{0, plateWhite(b)}, {1, Rgba{1, 1, 1, 0}}},
                                                          {box.x + 0.5 * box.width, box.y},
                                                          {box.x + 0.5 * box.width, box.y + 0.35 * box.height}}));
    group.children.push_back(plateStroked(shape, plateVertical(shape, evenStops({plateWhite(c), plateWhite(0.06), plateWhite(d)})), 1.5, true));
    group.children.push_back(plateStroked(shape, plateBlack(e), 0.5, false));
    return group;
}

Layer edgeLens(const DuziLiquidPlate& plate, const DuziDesignEnvironment& environment)
{
    const Path& shape = plate.shape;
    const double scale = finiteScale(plate.scale);
    const Box frame = shape.controlBounds();
    if (frame.isEmpty()) return GroupLayer{};
    // The lightly blurred picture, drawn smaller about the plate's centre: along the rim it shows what
    // lies a little beyond, bent in, a little sharper than the body's blur as a lens's edge is.
    std::optional<Layer> picture = duziBackdropImage(DuziMaterialLook::Image::clear, environment);
    if (!picture) return GroupLayer{};
    GroupLayer glass;
    glass.clip = shape;
    GroupLayer bent;
    bent.transform = AffineTransform::scalingAbout({frame.x + frame.width / 2, frame.y + frame.height / 2},
                                                   duziLensBend(frame.width, frame.height, scale));
    bent.children.push_back(std::move(*picture));
    glass.children.push_back(std::move(bent));

    Stroke band;
    band.paint = Rgba{1, 1, 1, 1};
    band.width = 18 * scale;
    GroupLayer mask;
    mask.blurRadius = 4 * scale;
    mask.children.push_back(ShapeLayer{shape, std::nullopt, band});

    GroupLayer lens;
    lens.children.push_back(std::move(glass));
    const double level = plate.isDark ? 0.62 : 0.8;
    lens.multiply = Rgba{level, level, level, 1};
    lens.mask = std::make_shared<const Layer>(std::move(mask));
    lens.opacity = 0.6;
    return lens;
}

void collectImages(GroupLayer& group, std::vector<ImageLayer*>& images)
{
    for (Layer& child : group.children) {
        if (auto* image = std::get_if<ImageLayer>(&child.node)) images.push_back(image);
        else if (auto* inner = std::get_if<GroupLayer>(&child.node)) collectImages(*inner, images);
    }
}

// The hash of the plate's content as if it showed no particular capture: the only images in a plate
// are the picture behind the ring, and its key stays the same from one ring's capture to the next, so
// a plate whose picture is drawn beneath it (see DuziBackdropBeneath) is found in the cache again.
std::size_t hashIgnoringCapture(GroupLayer& group)
{
    std::vector<ImageLayer*> images;
    collectImages(group, images);
    std::vector<std::uint64_t> ids;
    ids.reserve(images.size());
    for (ImageLayer* image : images) ids.push_back(std::exchange(image->contentId, 0));
    const std::size_t hash = hashGroupContent(group);
    for (std::size_t i = 0; i < images.size(); ++i) images[i]->contentId = ids[i];
    return hash;
}

} // namespace

DuziPlateVariant duziPlateVariant(const DuziLiquidPlate& plate)
{
    if (plate.kind == DuziGlassKind::frost && !plate.inWindow && !plate.isPreview && !plate.keepsPreviousFrost)
        return DuziPlateVariant::nativeFrost;
    if (plate.inWindow && plate.kind == DuziGlassKind::liquid) return DuziPlateVariant::inWindowLiquid;
    return DuziPlateVariant::general;
}

double duziLensBend(double width, double height, double scale)
{
    // The rim shows what lies 6 points (at the ring's scale) beyond it; a small plate bends no more than
    // a tenth of its size.
    const double half = std::min(width, height) / 2;
    if (!(half > 0) || !std::isfinite(half)) return 1;
    const double reach = std::min(6 * finiteScale(scale), 0.1 * half * 2);
    return half / (half + reach);
}

bool duziPlateHasLens(const DuziLiquidPlate& plate)
{
    return plate.edgeLens && plate.kind == DuziGlassKind::liquid && !plate.inWindow && !plate.isPreview;
}

DuziGeneralPlatePlan duziGeneralPlatePlan(const DuziLiquidPlate& plate, DuziColourScheme scheme)
{
    const bool dark = plate.isDark;
    const bool frost = plate.kind == DuziGlassKind::frost;
    const bool liquid = plate.kind == DuziGlassKind::liquid;
    const double T1 = t1(plate.transparency), T2 = t2(plate.transparency);
    const bool lightFrostOutside = frost && !dark && !plate.inWindow;

    DuziGeneralPlatePlan plan;
    double L = ((dark ? 0.008 : 0.004) + plateFinite(plate.glass) * 0.075) * 2 * (1 - T1);
    if (lightFrostOutside) L *= 0.3;
    plan.base = plateUnit(L);
    double B = 0.26;
    if (liquid) B = 0.06;
    else if (frost && !dark) B = plate.inWindow ? 0.26 : 0.46;
    const double C = frost ? T2 : 0;
    plan.lightBacking = plateUnit(B * (1 - C));
    plan.whiteOverlay = plateUnit((dark ? 0 : 0.025) * 2 * (1 - T1));
    if (frost) {
        const double A = (plate.inWindow ? 0.5 : 1.0) * 2 * (1 - T1);
        plan.material = plateUnit(std::max(A, 0.5 * T2));
        plan.frostWhite = (dark || plate.inWindow) ? plateUnit(0.15 * T2) : 0;
    }
    plan.chromeScheme = lightFrostOutside ? DuziColourScheme::light : scheme;
    plan.materialScheme = (dark || plate.inWindow) ? scheme : DuziColourScheme::light;

    plan.chrome.shape = plate.shape;
    plan.chrome.fill = DuziGlassChrome::FillKind::veil;
    plan.chrome.isHovering = plate.isHovering;
    plan.chrome.isPressed = false;
    plan.chrome.lightBacking = plan.lightBacking;
    plan.chrome.clear = liquid;
    plan.chrome.windowSafe = plate.isPreview || plate.inWindow;
    plan.chrome.softensBackdrop = plate.isPreview && !plate.inWindow;
    return plan;
}

double duziNativeFrostVeil(bool isDark, double transparency)
{
    const double k = isDark ? 0.2 : 0.32;
    return plateUnit(k * 2 * (1 - t1(transparency)) * 0.35);
}

Layer duziPlateEdges(const Path& shape, bool isDark, double scale)
{
    const double s = finiteScale(scale);
    GroupLayer group;
    group.children.push_back(plateStroked(shape, plateVertical(shape, {{0, plateBlack(0.38)}, {1, plateBlack(0.14)}}), 3.5 * s, true,
                                     isDark ? 1.0 : 0.6));
    group.children.push_back(plateStroked(
        shape, plateVertical(shape, {{0, plateWhite(0.72)}, {0.24, plateWhite(0.26)}, {0.56, plateWhite(0.055)}, {1, plateWhite(0.26)}}), 1.5 * s, true));
    group.children.push_back(plateStroked(shape, plateBlack(isDark ? 0.3 : 0.12), 0.6 * s, false));
    // The edges do not depend on the picture behind the plate: kept apart, a new capture that makes
    // the plate draw again finds them ready.
    char key[48];
    std::snprintf(key, sizeof key, "duziPlateEdges/%zx", hashGroupContent(group));
    group.key = key;
    return group;
}

DuziLiquidPlate duziPlateAsDrawn(const DuziLiquidPlate& plate, const DuziDesignEnvironment& environment)
{
    DuziLiquidPlate drawn = plate;
    // The window-safe stacks stand in for glass where no picture of what lies behind can be had. The
    // settings preview that is given one (the desktop picture behind it) shows the live ring's glass.
    if (plate.isPreview && !plate.inWindow && duziHasBackdropPicture(environment)) drawn.isPreview = false;
    return drawn;
}

Layer duziLiquidPlateLayer(const DuziLiquidPlate& given, const DuziDesignEnvironment& environment)
{
    const DuziLiquidPlate plate = duziPlateAsDrawn(given, environment);
    GroupLayer group;
    if (plate.shape.isEmpty()) return group;
    group.clip = plate.shape;
    switch (duziPlateVariant(plate)) {
    case DuziPlateVariant::nativeFrost:
        group.children.push_back(DuziNativeFrostGlass{plate.shape, plate.isDark, plate.glass, plate.transparency,
                                                      plate.scale, plate.drawsEdge, plate.frostsSmallPiece}
                                     .layer(environment));
        break;
    case DuziPlateVariant::inWindowLiquid: group.children.push_back(inWindowLiquidStack(plate, environment)); break;
    case DuziPlateVariant::general: group.children.push_back(generalStack(plate, environment)); break;
    }
    if (duziPlateHasLens(plate)) platePushIfAny(group, edgeLens(plate, environment));
    // Plates change only with their inputs: each is one cached raster, composited every frame.
    char key[48];
    std::snprintf(key, sizeof key, "duziLiquidPlate/%zx", hashIgnoringCapture(group));
    group.key = key;
    return group;
}

} // namespace vorn
