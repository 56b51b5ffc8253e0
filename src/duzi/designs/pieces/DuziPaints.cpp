#include "duzi/designs/pieces/DuziPaints.h"

namespace vorn {

namespace {

constexpr Rgba paintGrey(double g) { return {g, g, g, 1}; }
constexpr Rgba paintBlack(double a = 1) { return {0, 0, 0, a}; }
constexpr Rgba paintWhite(double a = 1) { return {1, 1, 1, a}; }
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
        return {{paintGrey(0.93), paintGrey(0.82), paintBlack(0.13), paintGrey(0.99), paintGrey(0.9), paintBlack(0.12), paintGrey(1), paintBlack(0.78),
                 paintBlack(0.46), paintGrey(0.94), paintBlack(0.2), paintBlack(0.78), std::nullopt, paintBlack(0.14)},
                {paintGrey(0.07), paintGrey(0.02), paintWhite(0.13), paintGrey(0.11), paintGrey(0.06), paintWhite(0.13), paintGrey(0.2), paintWhite(0.9),
                 paintWhite(0.52), paintGrey(0.05), paintWhite(0.3), paintWhite(0.9), std::nullopt, paintWhite(0.16)}};
    case DuziThemeKind::obsidian:
        return {{paintGrey(0.99), paintGrey(0.76), paintBlack(0.26), paintGrey(1), paintGrey(0.86), paintBlack(0.22), paintGrey(1), paintBlack(0.72),
                 paintBlack(0.44), paintGrey(1), paintBlack(0.28), paintBlack(0.72), std::nullopt, paintBlack(0.18)},
                {paintGrey(0.075), paintGrey(0.012), paintWhite(0.42), paintGrey(0.085), paintGrey(0.025), paintWhite(0.3), paintGrey(0.17), paintWhite(0.9),
                 paintWhite(0.5), paintGrey(0.07), paintWhite(0.55), paintWhite(0.9), std::nullopt, paintWhite(0.22)}};
    case DuziThemeKind::ceramic:
        return {{paintGrey(1), paintGrey(0.82), paintBlack(0.05), paintGrey(1), paintGrey(0.92), paintBlack(0.05), paintGrey(1), paintBlack(0.62),
                 paintBlack(0.34), paintGrey(1), paintBlack(0.07), paintBlack(0.62), std::nullopt, paintBlack(0.26)},
                {paintGrey(0.27), paintGrey(0.07), paintWhite(0.06), paintGrey(0.3), paintGrey(0.1), paintWhite(0.07), paintGrey(0.38), paintWhite(0.78),
                 paintWhite(0.42), paintGrey(0.29), paintWhite(0.1), paintWhite(0.78), std::nullopt, paintWhite(0.4)}};
    case DuziThemeKind::halo:
        // Seat faces and ink run against the mode; the hub follows it. No disc, no hairline.
        return {{clear, clear, clear, paintGrey(0.07), paintGrey(0.12), clear, paintBlack(), paintWhite(0.8), paintWhite(0.55), paintGrey(1),
                 paintBlack(0.06), paintBlack(0.75), rose, paintBlack(0.2)},
                {clear, clear, clear, paintWhite(), paintGrey(0.93), clear, paintWhite(), paintBlack(0.62), paintBlack(0.42), paintGrey(0.055),
                 paintWhite(0.1), paintWhite(0.92), rose, paintWhite(0.3)}};
    case DuziThemeKind::console:
        return {{paintGrey(0.98), paintGrey(0.8), paintBlack(0.12), paintGrey(0.98), paintGrey(0.82), paintBlack(0.08), paintGrey(1), paintBlack(0.72),
                 paintBlack(0.46), paintGrey(0.99), amber, paintBlack(0.75), amber, paintBlack(0.12)},
                {paintGrey(0.145), paintGrey(0.055), paintWhite(0.11), paintGrey(0.155), paintGrey(0.065), paintWhite(0.06), paintGrey(0.26), paintWhite(0.88),
                 paintWhite(0.52), paintGrey(0.02), amber, paintWhite(0.9), amber, paintWhite(0.14)}};
    case DuziThemeKind::dial:
        return {{clear, clear, clear, paintGrey(0.98), paintGrey(0.82), paintBlack(0.06), paintGrey(1), paintBlack(0.68), paintBlack(0.42),
                 paintGrey(0.72), paintBlack(0.14), paintBlack(0.7), std::nullopt, paintBlack(0.26)},
                {clear, clear, clear, paintGrey(0.245), paintGrey(0.13), paintWhite(0.05), paintGrey(0.36), paintWhite(0.82), paintWhite(0.48),
                 paintGrey(0.035), paintWhite(0.2), paintWhite(0.85), std::nullopt, paintWhite(0.32)}};
    case DuziThemeKind::original:
    case DuziThemeKind::solaris:
        break;
    }
    return {{paintGrey(0.97), paintGrey(0.86), paintBlack(0.2), paintGrey(1), paintGrey(0.88), paintBlack(0.16), paintGrey(1), paintBlack(0.8), paintBlack(0.5),
             paintGrey(0.98), paintBlack(0.24), paintBlack(0.8), std::nullopt, paintBlack(0.2)},
            {paintGrey(0.1), paintGrey(0.03), paintWhite(0.3), paintGrey(0.13), paintGrey(0.05), paintWhite(0.22), paintGrey(0.22), paintWhite(0.92),
             paintWhite(0.55), paintGrey(0.09), paintWhite(0.45), paintWhite(0.92), std::nullopt, paintWhite(0.25)}};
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
    return DuziPaint{paintGrey(0.12), paintGrey(0.03), rimGrey,    paintGrey(0.09), paintGrey(0.03), clear,      paintGrey(0.16), paintGrey(0.94),
                     paintGrey(0.68), paintGrey(0.09), clear,      paintGrey(0.94), paintGrey(0.82), marks,      true};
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
