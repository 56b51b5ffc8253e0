#pragma once
// The soft light of a hovered seat. DuziSeatHoverEffect: a round radial glow about a point that swells
// from 55 % to full size while it fades in. DuziSeatHoverBody: a tinted wash over the seat's outline with
// a brighter rim inside its edge. Both show only while hovered and spring in and out; their opacities
// multiply with the tint's own.

#include "duzi/view/DuziWedgeView.h"

namespace vorn {

struct DuziSeatHoverEffect {
    bool isHovered = false;
    Rgba tint{};
    double radius = 0;

    // Centred on `centre`; its level is kept under `key`; `cacheKey` names its pixels.
    Layer body(DuziSeatFrame& frame, const std::string& key, Vec2 centre, const std::string& cacheKey = {}) const;
    // The glow at a level 0 … 1 (0: invisible at 55 %, 1: full size).
    Layer at(double level, Vec2 centre, const std::string& cacheKey = {}) const;
};

struct DuziSeatHoverBody {
    Path shape{};
    bool isHovered = false;
    Rgba tint{};
    double wash = 0;

    Layer body(DuziSeatFrame& frame, const std::string& key, const std::string& cacheKey = {}) const;
    Layer at(double level, const std::string& cacheKey = {}) const;
};

} // namespace vorn
