#pragma once
// How the kit describes a painted layer, independent of any painter: solid colours, gradients placed
// by unit points of the shape's bounding box (0,0 top-leading … 1,1 bottom-trailing), and the
// system's blur materials. X11 without a compositor cannot blur what lies behind a window, so a
// material paints as a flat base (materialBase) under the exact tint and sheen layers above it.

#include "base/Rgba.h"
#include "toolkit/layer/Fill.h"
#include "toolkit/layer/Vec2.h"

#include <variant>
#include <vector>

namespace vorn {

enum class SystemMaterial { thin, ultraThin, regular, hudWindow, popover, underWindowBackground };

struct MaterialLayer {
    SystemMaterial material = SystemMaterial::regular;
    friend bool operator==(const MaterialLayer&, const MaterialLayer&) = default;
};

struct UnitLinearGradient {
    std::vector<GradientStop> stops;
    Vec2 start{0.5, 0}; // unit points of the bounding box
    Vec2 end{0.5, 1};
    friend bool operator==(const UnitLinearGradient&, const UnitLinearGradient&) = default;
};

struct UnitRadialGradient {
    std::vector<GradientStop> stops;
    Vec2 centre{0.5, 0}; // unit point
    double startRadius = 0; // content units
    double endRadius = 0;
    friend bool operator==(const UnitRadialGradient&, const UnitRadialGradient&) = default;
};

using KitFill = std::variant<Rgba, UnitLinearGradient, UnitRadialGradient, MaterialLayer>;

// One layer of a stack; plusLighter adds it to what lies below.
struct KitLayer {
    KitFill fill;
    bool plusLighter = false;
    friend bool operator==(const KitLayer&, const KitLayer&) = default;
};

// A line inside a shape's outline: the outline inset by width / 2, stroked at `width`. A border with
// a blur is a soft inner shade, clipped to the shape.
struct KitBorder {
    double width = 1;
    KitFill paint;
    double blur = 0;
    friend bool operator==(const KitBorder&, const KitBorder&) = default;
};

struct KitShadow {
    Rgba colour{0, 0, 0, 0};
    double radius = 0;
    double offsetY = 0;
    bool visible() const { return colour.alpha > 0; }
    friend bool operator==(const KitShadow&, const KitShadow&) = default;
};

// The flat colour a blur material paints as here.
inline Rgba materialBase(bool dark)
{
    const double level = dark ? 28.0 / 255 : 236.0 / 255;
    return {level, level, level, 1};
}

// A gradient from top to bottom through evenly spread colours.
inline UnitLinearGradient verticalGradient(std::vector<Rgba> colours)
{
    return {evenStops(colours), {0.5, 0}, {0.5, 1}};
}

// A gradient from the top-leading to the bottom-trailing corner with the given stops.
inline UnitLinearGradient diagonalGradient(std::vector<GradientStop> stops)
{
    return {std::move(stops), {0, 0}, {1, 1}};
}

} // namespace vorn
