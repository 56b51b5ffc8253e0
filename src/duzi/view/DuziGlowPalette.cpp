/*
 * Turns the appearance's glow choice into colours and strengths. Both colour lookups try a custom
 * hex first, then the design's own glow, then the tint, and end at a fixed blue. The soft lookup
 * passes everything but the design's own glow through a round trip over hue, saturation and
 * brightness. Nothing here changes after it is made, so the calls may come in any order.
 */
#include "duzi/view/DuziGlowPalette.h"

#include "base/HexColour.h"
#include "duzi/view/DuziViewLook.h"
#include "model/DuziTint.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

bool convertible(const Rgba& c)
{
    return std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue) && std::isfinite(c.alpha);
}

// White covers both a choice without a tint and a tint without a colour, so callers that must tell
// the first case apart test the tint themselves.
Rgba tintOrWhite(DuziGlowColour choice)
{
    if (const auto t = tint(choice))
        if (const auto c = color(*t)) return *c;
    return DuziGlowPalette::glowWhite();
}

} // namespace

const Rgba& DuziGlowPalette::solarisGlowAmber() { static const Rgba c{1, 0.69, 0.29, 1}; return c; }
const Rgba& DuziGlowPalette::obsidianGlowBlue() { static const Rgba c{0.6, 0.66, 1, 1}; return c; }
const Rgba& DuziGlowPalette::deepGlowBlue() { static const Rgba c{0, 71.0 / 255.0, 1, 1}; return c; }
const Rgba& DuziGlowPalette::fallbackGlowBlue() { static const Rgba c{0.36, 0.55, 1, 1}; return c; }
const Rgba& DuziGlowPalette::paleGlowBlue() { static const Rgba c{0.88, 0.9175, 1, 1}; return c; }
const Rgba& DuziGlowPalette::mutedGlowBlue() { static const Rgba c{0.4, 0.56, 0.92, 1}; return c; }
const Rgba& DuziGlowPalette::glowGrey() { static const Rgba c{0.58, 0.58, 0.58, 1}; return c; }
const Rgba& DuziGlowPalette::glowWhite() { static const Rgba c{1, 1, 1, 1}; return c; }

Rgba DuziGlowPalette::glowColour(const DuziAppearance& a, bool darkPaint)
{
    if (a.glowColour == DuziGlowColour::custom) return colourFromHex(a.glowCustom);
    if (const auto own = designGlowColour(a, a.glowColour)) return *own;
    // Must come before the tint lookup, which would otherwise answer for blue if blue has a tint.
    if (!darkPaint && a.glowColour == DuziGlowColour::blue) return deepGlowBlue();
    if (tint(a.glowColour)) return tintOrWhite(a.glowColour);
    return darkPaint ? fallbackGlowBlue() : deepGlowBlue();
}

Rgba DuziGlowPalette::softenedGlow(Rgba c)
{
    // A colour with a channel that is not finite comes back unchanged, which keeps such values out
    // of the hue arithmetic and the cast to a sector.
    if (!convertible(c)) return c;
    const double r = std::clamp(c.red, 0.0, 1.0);
    const double g = std::clamp(c.green, 0.0, 1.0);
    const double b = std::clamp(c.blue, 0.0, 1.0);
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double brightness = maxC;
    const double saturation = maxC > 0 ? (maxC - minC) / maxC : 0;
    double hue = 0;
    if (maxC > minC) {
        const double d = maxC - minC;
        // When red leads and blue exceeds green this is negative; the wrap below brings the hue
        // back into one turn.
        if (maxC == r) hue = std::fmod((g - b) / d, 6.0);
        else if (maxC == g) hue = (b - r) / d + 2;
        else hue = (r - g) / d + 4;
        hue /= 6;
        if (hue < 0) hue += 1;
    }
    // Pure red becomes (1, 0.5, 0.5). Black has no saturation and becomes a grey of 0.2.
    const double s2 = saturation * 0.5;
    const double v2 = std::min(brightness + (1 - brightness) * 0.2, 1.0);
    // Back from hue, saturation and brightness.
    const double h6 = hue * 6;
    // A tiny negative hue can round to exactly 1 after the wrap. The remainder takes that sixth
    // sector back to 0, which is red again.
    const int sector = static_cast<int>(std::floor(h6)) % 6;
    const double f = h6 - std::floor(h6);
    const double p = v2 * (1 - s2);
    const double q = v2 * (1 - s2 * f);
    const double t = v2 * (1 - s2 * (1 - f));
    switch (sector) {
    case 0: return {v2, t, p, c.alpha};
    case 1: return {q, v2, p, c.alpha};
    case 2: return {p, v2, t, c.alpha};
    case 3: return {p, q, v2, c.alpha};
    case 4: return {t, p, v2, c.alpha};
    default: return {v2, p, q, c.alpha};
    }
}

Rgba DuziGlowPalette::softGlowColour(const DuziAppearance& a)
{
    if (a.glowColour == DuziGlowColour::custom) return softenedGlow(colourFromHex(a.glowCustom));
    if (const auto own = designGlowColour(a, a.glowColour)) return *own;
    if (tint(a.glowColour)) return softenedGlow(tintOrWhite(a.glowColour));
    return softenedGlow(fallbackGlowBlue());
}

Rgba DuziGlowPalette::blendColour(Rgba from, Rgba to, double amount)
{
    // The amount is not clamped: above 1 the result runs past the target colour. An amount that is
    // not finite counts as 0 and gives the starting colour.
    if (!convertible(from)) from = glowWhite();
    if (!convertible(to)) to = glowWhite();
    if (!std::isfinite(amount)) amount = 0;
    return {from.red + amount * (to.red - from.red), from.green + amount * (to.green - from.green),
            from.blue + amount * (to.blue - from.blue), 1};
}

double DuziGlowPalette::glowStrength(double hoverGloss, bool darkPaint)
{
    const double x = hoverGloss * (darkPaint ? 1.2 : 0.85);
    // Positive infinity counts as full strength. Negative infinity and not-a-number both fail the
    // comparison and give 0.
    if (!std::isfinite(x)) return x > 0 ? 1 : 0;
    return std::clamp(x, 0.0, 1.0);
}

double DuziGlowPalette::hoverStrength(double hoverGloss, bool darkPaint)
{
    // The division makes the look reach full strength early: at a gloss of 0.6 on dark paint and
    // about 0.85 on light.
    const double x = hoverGloss * (darkPaint ? 1.2 : 0.85) / 0.72;
    if (!std::isfinite(x)) return x > 0 ? 1 : 0;
    return std::clamp(x, 0.0, 1.0);
}

double DuziGlowPalette::glyphFactor(DuziThemeKind design)
{
    switch (design) {
    case DuziThemeKind::obsidian: return 0.8;
    case DuziThemeKind::ceramic: return 0.92;
    case DuziThemeKind::halo: return 0.66;
    case DuziThemeKind::console: return 0.85;
    default: return 1;
    }
}

} // namespace vorn
