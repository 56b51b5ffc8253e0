#pragma once
// How a layer's pixels combine with what is already drawn beneath it in the same compositing
// group (the nearest enclosing group that renders offscreen, or the target).

namespace vorn {

enum class BlendMode {
    normal,
    multiply,
    screen,
    overlay,
    darken,
    lighten,
    colorDodge,
    colorBurn,
    softLight,
    hardLight,
    difference,
    exclusion,
    plusLighter,     // adds colours, clamped at white
    destinationOver, // drawn behind what is there
    destinationOut,  // erases what is there where this layer is opaque
    destinationIn,   // keeps what is there only where this layer is opaque
    sourceAtop,      // drawn only where something already is
};

} // namespace vorn
