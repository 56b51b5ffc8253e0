#pragma once
// The chrome hub: a polished bezel (the shared chrome texture, its drifting living light and, on hover,
// a brighter face with two white glows) around an opening that is domed, filled or left clear; without
// its bezel a brushed-metal four-pointed star. Also the opening's radial gradient, the soft inner rim
// of light shown on hover, and the cut-out that removes the bezel's outline from layers under the hub.

#include "duzi/view/DuziDesignPieces.h"

#include <array>
#include <utility>

namespace vorn {

inline constexpr std::array<std::pair<double, double>, 8> chromeRimBands{{
    {0.5, 0.0162}, {0.4, 0.0258}, {0.31, 0.0386}, {0.23, 0.0515}, {0.16, 0.0644}, {0.1, 0.0773}, {0.055, 0.0846}, {0.025, 0.0773}}};

// The opening's gradient in `frame` (default: the square of side 2·radius at the origin): centred at the
// frame's unit point (0.38, 0.26), reaching 1.5·radius. Opaque, or with opacities scaled by the level
// (kept to 0 … 1).
RadialGradient chromeOpeningGradient(bool opaque, double radius, double level, std::optional<Box> frame = std::nullopt);

// The hub in a square of side 2.8 × radius (the bezel's square), its middle the hub's centre.
DuziDesignDrawing duziChromeCentre(const DuziChromeCentre& centre, const DuziDesignFrame& frame);

// The inner rim in a `side` square at a hover level of 0 … 1.
Layer duziChromeOpeningRim(double side, double scale, double hoverLevel);

// The content with the bezel's outline (a centred square of `diameter`) cut out of a `side` square.
DuziDesignDrawing duziChromeCentreCutOut(const DuziChromeCentreCutOut& cutOut, DuziDesignDrawing content);

} // namespace vorn
