#include "duzi/designs/pieces/DuziPaints.h"

namespace vorn {

namespace {

constexpr Rgba grey(double g) { return {g, g, g, 1}; }
constexpr Rgba black(double a = 1) { return {0, 0, 0, a}; }
constexpr Rgba white(double a = 1) { return {1, 1, 1, a}; }
constexpr Rgba rgb(double r, double g, double b) { return {r, g, b, 1}; }
constexpr Rgba clear{0, 0, 0, 0};
constexpr Rgba amber = rgb(1, 0.71, 0.27);
constexpr Rgba rose = rgb(1, 0.18, 0.33);

// One design's two palettes. An accent of none takes the desktop's accent colour.
struct PaintRow {
    Rgba discTop, discBottom, rim, faceTop, faceBottom, hair, faceLit, ink, inkDim, hub, hubDuzi, hubInk;
    std::optional<Rgba> accent;
    Rgba furniture;
};

struct DesignPalettes {
    PaintRow light;
    PaintRow dark;
};

DesignPalettes palettes(DuziThemeKind design)
{
    switch (design) {
    case DuziThemeKind::chrome:
        return {{grey(0.93), grey(0.82), black(0.13), grey(0.99), grey(0.9), black(0.12), grey(1), black(0.78),
                 black(0.46), grey(0.94), black(0.2), black(0.78), std::nullopt, black(0.14)},
                {grey(0.07), grey(0.02), white(0.13), grey(0.11), grey(0.06), white(0.13), grey(0.2), white(0.9),
                 white(0.52), grey(0.05), white(0.3), white(0.9), std::nullopt, white(0.16)}};
    case DuziThemeKind::obsidian:
        return {{grey(0.99), grey(0.76), black(0.26), grey(1), grey(0.86), black(0.22), grey(1), black(0.72),
                 black(0.44), grey(1), black(0.28), black(0.72), std::nullopt, black(0.18)},
                {grey(0.075), grey(0.012), white(0.42), grey(0.085), grey(0.025), white(0.3), grey(0.17), white(0.9),
                 white(0.5), grey(0.07), white(0.55), white(0.9), std::nullopt, white(0.22)}};
    case DuziThemeKind::ceramic:
        return {{grey(1), grey(0.82), black(0.05), grey(1), grey(0.92), black(0.05), grey(1), black(0.62),
                 black(0.34), grey(1), black(0.07), black(0.62), std::nullopt, black(0.26)},
                {grey(0.27), grey(0.07), white(0.06), grey(0.3), grey(0.1), white(0.07), grey(0.38), white(0.78),
                 white(0.42), grey(0.29), white(0.1), white(0.78), std::nullopt, white(0.4)}};
    case DuziThemeKind::halo:
        // Seat faces and ink run against the mode; the hub follows it. No disc, no hairline.
        return {{clear, clear, clear, grey(0.07), grey(0.12), clear, black(), white(0.8), white(0.55), grey(1),
                 black(0.06), black(0.75), rose, black(0.2)},
                {clear, clear, clear, white(), grey(0.93), clear, white(), black(0.62), black(0.42), grey(0.055),
                 white(0.1), white(0.92), rose, white(0.3)}};
    case DuziThemeKind::console:
        return {{grey(0.98), grey(0.8), black(0.12), grey(0.98), grey(0.82), black(0.08), grey(1), black(0.72),
                 black(0.46), grey(0.99), amber, black(0.75), amber, black(0.12)},
                {grey(0.145), grey(0.055), white(0.11), grey(0.155), grey(0.065), white(0.06), grey(0.26), white(0.88),
                 white(0.52), grey(0.02), amber, white(0.9), amber, white(0.14)}};
    case DuziThemeKind::dial:
        return {{clear, clear, clear, grey(0.98), grey(0.82), black(0.06), grey(1), black(0.68), black(0.42),
                 grey(0.72), black(0.14), black(0.7), std::nullopt, black(0.26)},
                {clear, clear, clear, grey(0.245), grey(0.13), white(0.05), grey(0.36), white(0.82), white(0.48),
                 grey(0.035), white(0.2), white(0.85), std::nullopt, white(0.32)}};
    case DuziThemeKind::original:
    case DuziThemeKind::solaris:
        break;
    }
    return {{grey(0.97), grey(0.86), black(0.2), grey(1), grey(0.88), black(0.16), grey(1), black(0.8), black(0.5),
             grey(0.98), black(0.24), black(0.8), std::nullopt, black(0.2)},
            {grey(0.1), grey(0.03), white(0.3), grey(0.13), grey(0.05), white(0.22), grey(0.22), white(0.92),
             white(0.55), grey(0.09), white(0.45), white(0.92), std::nullopt, white(0.25)}};
}

DuziPaint paintOf(const PaintRow& row, bool isDark, Rgba accent)
{
    return DuziPaint{row.discTop, row.discBottom, row.rim,    row.faceTop, row.faceBottom,
                     row.hair,    row.faceLit,    row.ink,    row.inkDim,  row.hub,
                     row.hubDuzi, row.hubInk,     row.accent.value_or(accent), row.furniture, isDark};
}

} // namespace

DuziPaint duziDesignPaint(DuziThemeKind design, bool isDark, Rgba accent)
{
    const DesignPalettes both = palettes(design);
    return paintOf(isDark ? both.dark : both.light, isDark, accent);
}

DuziPaint duziMetalPaint()
{
    const Rgba rimGrey{0.82, 0.82, 0.82, 0.35};
    const Rgba marks{0.82, 0.82, 0.82, 0.3};
    return DuziPaint{grey(0.12), grey(0.03), rimGrey,    grey(0.09), grey(0.03), clear,      grey(0.16), grey(0.94),
                     grey(0.68), grey(0.09), clear,      grey(0.94), grey(0.82), marks,      true};
}

DuziPaint duziResolvePaint(const DuziAppearance& appearance, DuziColourScheme scheme, Rgba accent)
{
    switch (appearance.palette) {
    case DuziPalette::light: return duziDesignPaint(appearance.theme, false, accent);
    case DuziPalette::dark: return duziDesignPaint(appearance.theme, true, accent);
    case DuziPalette::metalV2: return duziMetalPaint();
    case DuziPalette::automatic: break;
    }
    return duziDesignPaint(appearance.theme, scheme == DuziColourScheme::dark, accent);
}

} // namespace vorn
