#pragma once
// The size of a glass menu card, fixed from its entries before anything is drawn, and its place in the
// settings content: next to the pointer or under the control it belongs to, flipped above when the
// room below is too short.

#include "kit/DuziPromptCenter.h"

namespace vorn {

struct GlassMenuSize {
    double width = 176;
    double height = 12;
    bool single = false; // exactly one entry, not a separator: rounder and tighter
    friend bool operator==(const GlassMenuSize&, const GlassMenuSize&) = default;
};

GlassMenuSize glassMenuSize(const std::vector<DuziGlassMenuItem>& items, bool fitsWords, std::optional<Box> from);

// The card's top-left corner in a layer of `layerWidth` × `layerHeight`.
Vec2 glassMenuPlacement(const DuziOpenMenu& menu, const GlassMenuSize& size, double layerWidth, double layerHeight);

inline constexpr double kMenuRowHeight = 30;
inline constexpr double kMenuSeparatorHeight = 11;

} // namespace vorn
