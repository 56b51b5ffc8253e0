#pragma once
// The ring's glow colours and the few glow numbers every seat, hub and glyph shares: the fixed glow
// palette (each made once and kept), the ring's glow colour and its softened form, colour mixing, the
// hover strength and the glyph size factor of each design. Pure; main thread.

#include "base/Rgba.h"
#include "model/DuziAppearance.h"
#include "model/DuziThemeKind.h"

namespace vorn {

struct DuziGlowPalette {
    static const Rgba& solarisGlowAmber(); // (1, 0.69, 0.29)
    static const Rgba& obsidianGlowBlue(); // (0.6, 0.66, 1)
    static const Rgba& deepGlowBlue();     // (0, 71/255, 1)
    static const Rgba& fallbackGlowBlue(); // (0.36, 0.55, 1): a glow choice that names no tint
    static const Rgba& paleGlowBlue();     // (0.88, 0.9175, 1)
    static const Rgba& mutedGlowBlue();    // (0.4, 0.56, 0.92)
    static const Rgba& glowGrey();         // white level 0.58
    static const Rgba& glowWhite();

    // The ring's glow colour: custom hex, the design's own glow, deep blue for blue on light paint,
    // the tint's colour (white for a tint without one), else the fallback (dark) or deep blue (light).
    static Rgba glowColour(const DuziAppearance& appearance, bool darkPaint);
    // The glow colour softened (half the saturation, a fifth closer to full brightness); a design's own
    // glow is returned as it is.
    static Rgba softGlowColour(const DuziAppearance& appearance);
    static Rgba softenedGlow(Rgba colour);

    // The mix from `from` toward `to` by `amount` per channel, opaque. A colour with a channel that is
    // not a number counts as white.
    static Rgba blendColour(Rgba from, Rgba to, double amount);

    // min(1, max(0, hoverGloss × 1.2 on dark paint or × 0.85 on light paint)).
    static double glowStrength(double hoverGloss, bool darkPaint);
    // The same product divided by 0.72, kept to 0 … 1: the level of seat hover looks.
    static double hoverStrength(double hoverGloss, bool darkPaint);
    // How large a design draws slot glyphs: obsidian 0.8, ceramic 0.92, halo 0.66, console 0.85, else 1.
    static double glyphFactor(DuziThemeKind design);
};

} // namespace vorn
