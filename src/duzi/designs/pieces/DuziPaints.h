#pragma once
// The paints of the eight designs, light and dark, and the one metal paint, and how a ring's look and
// the desktop's colour scheme choose among them. Pure tables; the desktop's accent colour is an input,
// since most designs take it as their accent role.

#include "duzi/view/DuziDesignPieces.h"
#include "model/DuziAppearance.h"

namespace vorn {

// The accent used when the desktop does not say (a clear blue).
inline constexpr Rgba kDuziDefaultAccent{0.0, 0.478, 1.0, 1.0};

// A design's own palette. The solaris design shares the original design's.
DuziPaint duziDesignPaint(DuziThemeKind design, bool isDark, Rgba accent = kDuziDefaultAccent);
// The fixed dark paint of the metal palette, the same for every design.
DuziPaint duziMetalPaint();
// The paint a ring shows with: its palette choice decides between the design's light or dark palette
// (automatic follows the desktop's scheme) and the metal paint.
DuziPaint duziResolvePaint(const DuziAppearance& appearance, DuziColourScheme scheme, Rgba accent = kDuziDefaultAccent);

} // namespace vorn
