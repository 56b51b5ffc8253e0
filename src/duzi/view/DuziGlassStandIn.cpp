/*
 * Draws simple glass as a flat translucent veil with an optional clipped hairline. The plate takes
 * its veil's opacity from the glass amount and transparency, while the chrome picks its own and
 * sandwiches the content between veil and edge.
 */
#include "duzi/view/DuziGlassStandIn.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Infinities take the fallback too; they are not clamped to an end.
double unit(double v, double fallback) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback; }

Layer edge(const Path& shape, bool dark)
{
    GroupLayer group;
    // The clip keeps the inner half of the stroke, so 0.7 of the 1.4 shows.
    group.clip = shape;
    Stroke stroke;
    stroke.paint = dark ? Rgba{1, 1, 1, 0.22} : Rgba{0, 0, 0, 0.12};
    stroke.width = 1.4;
    group.children.push_back(ShapeLayer{shape, std::nullopt, stroke});
    return group;
}

} // namespace

double duziGlassStandInOpacity(double glass, double transparency, bool hovering)
{
    // Glass and transparency both at 0.5 give 0.5 × 0.7 = 0.35, or 0.43 when hovering.
    const double opacity = (0.25 + 0.5 * unit(glass, 0.5)) * (1 - 0.6 * unit(transparency, 0.5)) + (hovering ? 0.08 : 0);
    return std::clamp(opacity, 0.0, 1.0);
}

Layer duziLiquidPlateStandIn(const DuziLiquidPlate& plate)
{
    if (plate.shape.isEmpty() || plate.kind == DuziGlassKind::none) return Layer{};
    const double opacity = duziGlassStandInOpacity(plate.glass, plate.transparency, plate.isHovering);
    const Rgba veil = plate.isDark ? Rgba{0.08, 0.09, 0.11, opacity} : Rgba{1, 1, 1, opacity};
    GroupLayer group;
    group.children.push_back(ShapeLayer{plate.shape, Fill(veil), std::nullopt});
    if (plate.drawsEdge) group.children.push_back(edge(plate.shape, plate.isDark));
    return group;
}

DuziDesignDrawing duziGlassChromeStandIn(const DuziGlassChrome& chrome, DuziDesignDrawing content,
                                         const DuziDesignEnvironment& environment)
{
    if (chrome.shape.isEmpty() || chrome.clear) return content;
    const bool dark = environment.colourScheme == DuziColourScheme::dark;
    Rgba veil = dark ? Rgba{0.08, 0.09, 0.11, 0.34} : Rgba{1, 1, 1, unit(chrome.lightBacking, 0.5)};
    // A tint replaces the scheme's veil and its own alpha is ignored; hovering then raises 0.5 to
    // 0.58.
    if (chrome.fill == DuziGlassChrome::FillKind::tinted) veil = {chrome.tint.red, chrome.tint.green, chrome.tint.blue, 0.5};
    if (chrome.isHovering) veil.alpha = std::min(veil.alpha + 0.08, 1.0);
    GroupLayer group;
    group.children.push_back(ShapeLayer{chrome.shape, Fill(veil), std::nullopt});
    group.children.push_back(std::move(content.layer));
    group.children.push_back(edge(chrome.shape, dark));
    // Only the layer is replaced, so the drawing's other fields reach the caller unchanged.
    content.layer = std::move(group);
    return content;
}

} // namespace vorn
