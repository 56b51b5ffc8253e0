/*
 * Looks up what a surface paints in three separate tables, for fills, borders and shadow, each
 * switched on the role. surfacePaint reduces the material to a liquid flag once and passes the
 * same flag and scheme to all three, so the parts of one surface match. A new role needs a case in
 * fillsOf and bordersOf, or it paints nothing there; shadowOf gives it a clear shadow.
 */
#include "kit/SurfacePaint.h"

#include "kit/KitColour.h"

namespace vorn {

namespace {

// A highlight: an inner border painted from the tint at the top edge to clear at `end`.
KitBorder highlight(bool dark, double width, double opacity, Vec2 end)
{
    // Both stops use the same tint and differ in opacity, so the line fades without changing hue.
    // The fade runs down from the top centre to `end`: {0.5, 0.12} finishes it within the top 12%
    // of the height.
    return {width, UnitLinearGradient{{{0, tint(dark, opacity)}, {1, tint(dark, 0)}}, {0.5, 0}, end}, 0};
}

KitBorder solidBorder(double width, Rgba colour) { return {width, colour, 0}; }

// The liquid rim and sheen of cards, bars and wells.
std::vector<KitBorder> rimAndSheen(bool dark, double a, double b, double c)
{
    // `a` is the opacity of the even rim; `b` and `c` are those of the sheen at the start and end
    // of the diagonal. The sheen is clear from 0.28 to 0.72, which leaves it visible near two
    // opposite corners.
    return {solidBorder(0.5, tint(dark, a)),
            {1.4, diagonalGradient({{0, tint(dark, b)}, {0.28, tint(dark, 0)}, {0.72, tint(dark, 0)}, {1, tint(dark, c)}}), 0}};
}

std::vector<KitLayer> fillsOf(VDRole role, bool liquid, bool dark)
{
    switch (role) {
    case VDRole::card:
        // Cards use white in both schemes, with stronger opacities in light: 0.5 to 0.22 against
        // 0.07 to 0.02 in dark.
        if (!liquid) return {{verticalGradient(dark ? std::vector{white(0.07), white(0.02)} : std::vector{white(0.5), white(0.22)})}};
        return {{diagonalGradient(dark ? std::vector<GradientStop>{{0, white(0.14)}, {0.45, white(0.035)}, {1, white(0.1)}}
                                       : std::vector<GradientStop>{{0, white(0.44)}, {0.45, white(0.16)}, {1, white(0.34)}})}};
    // The bar is the one role with a system material, which must come first so that the
    // translucent gradient lies over it.
    case VDRole::bar:
        if (!liquid)
            return {{MaterialLayer{SystemMaterial::thin}},
                    {verticalGradient(dark ? std::vector{grey(45, 0.74), grey(23, 0.7)} : std::vector{white(0.74), white(0.62)})}};
        // The liquid bar takes the tint, so it is black in the light scheme where cards use white.
        return {{MaterialLayer{SystemMaterial::ultraThin}},
                {diagonalGradient({{0, tint(dark, 0.22)}, {0.5, tint(dark, 0.05)}, {1, tint(dark, 0.14)}})}};
    case VDRole::well:
        // The flat well takes the tint and so darkens in light, while the liquid well below stays
        // white in both schemes.
        if (!liquid) return {{tint(dark, dark ? 0.07 : 0.11)}};
        return {{diagonalGradient(dark ? std::vector<GradientStop>{{0, white(0.14)}, {0.45, white(0.035)}, {1, white(0.1)}}
                                       : std::vector<GradientStop>{{0, white(0.3)}, {0.45, white(0.1)}, {1, white(0.24)}})}};
    // Buttons and fields do not read `liquid`, here or in the borders and shadow, so they look the
    // same under each material.
    case VDRole::button: return {{tint(dark, dark ? 0.09 : 0.12)}};
    case VDRole::field: return {{tint(dark, dark ? 0.07 : 0.1)}};
    }
    return {};
}

std::vector<KitBorder> bordersOf(VDRole role, bool liquid, bool dark)
{
    switch (role) {
    case VDRole::card:
        // Must stay equal to the liquid well's values below if the two are to keep the same rim.
        if (liquid) return rimAndSheen(dark, 0.22, 0.55, 0.2);
        return {solidBorder(1, tint(dark, dark ? 0.1 : 0.16)), highlight(dark, 1, 0.1, {0.5, 0.12})};
    case VDRole::bar:
        if (liquid) return rimAndSheen(dark, 0.3, 0.7, 0.3);
        return {solidBorder(0.5, tint(dark, 0.3)), highlight(dark, 1, 0.45, {0.5, 0.2})};
    case VDRole::well:
        if (liquid) return rimAndSheen(dark, 0.22, 0.55, 0.2);
        // The wider edge is black in both schemes, unlike the tinted borders, which gives the well
        // its recessed look.
        return {{1.5, black(dark ? 0.35 : 0.14), 1.5}, solidBorder(0.75, tint(dark, dark ? 0.08 : 0.2))};
    case VDRole::button:
        return {solidBorder(1, tint(dark, dark ? 0.12 : 0.22)), highlight(dark, 1, 0.1, {0.5, 0.25})};
    case VDRole::field: return {solidBorder(1, tint(dark, dark ? 0.1 : 0.18))};
    }
    return {};
}

KitShadow shadowOf(VDRole role, bool liquid, bool dark)
{
    switch (role) {
    case VDRole::bar: return {black(dark ? 0.3 : 0.1), 14, 8};
    case VDRole::card:
    // A card or well that is not liquid keeps the shadow's geometry but gets a clear colour, so
    // nothing shows.
    case VDRole::well: return {liquid ? black(dark ? 0.22 : 0.1) : clearColour(), 12, 10};
    default: return {clearColour(), 12, 10};
    }
}

} // namespace

SurfacePaint surfacePaint(VDRole role, VornMaterial material, bool dark)
{
    const bool liquid = material == VornMaterial::liquid;
    return {fillsOf(role, liquid, dark), bordersOf(role, liquid, dark), shadowOf(role, liquid, dark)};
}

} // namespace vorn
