/*
 * Pins what surfacePaint returns for a role, a material and a light or dark scheme: the shadow,
 * the fill layers and the borders. Tables of cases drive the checks, with one row for each
 * combination worth pinning. The rows say just liquid or not, because the first test shows that
 * plain and frost give equal paints, so plain stands for both.
 */
#include "kit/SurfacePaint.h"

#include "kit/KitColour.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// A role missing here is left out of the comparison of plain with frost, so a new role has to be
// added by hand.
constexpr VDRole kRoles[] = {VDRole::card, VDRole::bar, VDRole::well, VDRole::button, VDRole::field};

// The colour of a layer's first stop, or the layer's colour.
Rgba firstColour(const KitFill& fill)
{
    if (const auto* colour = std::get_if<Rgba>(&fill)) return *colour;
    if (const auto* linear = std::get_if<UnitLinearGradient>(&fill)) return linear->stops.front().colour;
    // Any other kind of fill gives negative channels, which match no colour in the table, so the
    // comparison fails instead of passing by accident.
    return {-1, -1, -1, -1};
}

TEST(SurfacePaintTest, PlainAndFrostPaintEverySurfaceAlike)
{
    for (VDRole role : kRoles)
        for (bool dark : {true, false})
            EXPECT_EQ(surfacePaint(role, VornMaterial::plain, dark), surfacePaint(role, VornMaterial::frost, dark));
}

struct ShadowCase {
    VDRole role;
    bool liquid;
    bool dark;
    // Zero means the shadow is invisible, but its radius and offset are still compared.
    double opacity;
    double radius;
    double offset;
};

TEST(SurfacePaintTest, ShadowsByRoleMaterialAndScheme)
{
    // The bar rows expect radius 14 and offset 8. The other roles expect 12 and 10 even at opacity
    // 0, so clearing the geometry of an invisible shadow would fail here.
    const ShadowCase cases[] = {
        {VDRole::bar, false, true, 0.3, 14, 8},   {VDRole::bar, true, false, 0.1, 14, 8},
        {VDRole::card, false, true, 0, 12, 10},   {VDRole::card, true, true, 0.22, 12, 10},
        {VDRole::card, true, false, 0.1, 12, 10}, {VDRole::well, false, false, 0, 12, 10},
        {VDRole::well, true, true, 0.22, 12, 10}, {VDRole::button, true, true, 0, 12, 10},
        {VDRole::field, true, false, 0, 12, 10},
    };
    for (const ShadowCase& c : cases) {
        const KitShadow shadow =
            surfacePaint(c.role, c.liquid ? VornMaterial::liquid : VornMaterial::plain, c.dark).shadow;
        EXPECT_DOUBLE_EQ(shadow.colour.alpha, c.opacity) << static_cast<int>(c.role) << c.liquid << c.dark;
        EXPECT_EQ(shadow.radius, c.radius);
        EXPECT_EQ(shadow.offsetY, c.offset);
    }
}

struct FillCase {
    VDRole role;
    bool liquid;
    bool dark;
    // Index into the fills, counted from the bottom layer. The bar rows use 1 because their tint
    // lies above another layer.
    std::size_t layer;
    Rgba first;
    std::size_t borders;
    double firstBorderWidth;
};

TEST(SurfacePaintTest, FillsAndBordersByRoleMaterialAndScheme)
{
    const FillCase cases[] = {
        {VDRole::card, false, true, 0, white(0.07), 2, 1},
        {VDRole::card, false, false, 0, white(0.5), 2, 1},
        {VDRole::card, true, true, 0, white(0.14), 2, 0.5},
        {VDRole::card, true, false, 0, white(0.44), 2, 0.5},
        {VDRole::bar, false, true, 1, grey(45, 0.74), 2, 0.5},
        {VDRole::bar, false, false, 1, white(0.74), 2, 0.5},
        // The liquid bar is tinted with black in the light scheme, cards and wells with white.
        {VDRole::bar, true, false, 1, black(0.22), 2, 0.5},
        {VDRole::bar, true, true, 1, white(0.22), 2, 0.5},
        {VDRole::well, false, true, 0, white(0.07), 2, 1.5},
        {VDRole::well, false, false, 0, black(0.11), 2, 1.5},
        {VDRole::well, true, false, 0, white(0.3), 2, 0.5},
        {VDRole::well, true, true, 0, white(0.14), 2, 0.5},
        {VDRole::button, false, true, 0, white(0.09), 2, 1},
        {VDRole::button, true, false, 0, black(0.12), 2, 1},
        {VDRole::field, false, true, 0, white(0.07), 1, 1},
        {VDRole::field, true, false, 0, black(0.1), 1, 1},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.role) << " liquid " << c.liquid << " dark " << c.dark);
        const SurfacePaint paint = surfacePaint(c.role, c.liquid ? VornMaterial::liquid : VornMaterial::plain, c.dark);
        // Stops the test before the index below could run past the end of the fills.
        ASSERT_GT(paint.fills.size(), c.layer);
        EXPECT_EQ(firstColour(paint.fills[c.layer].fill), c.first);
        // The count has to hold before front() is called, which is undefined on an empty list.
        ASSERT_EQ(paint.borders.size(), c.borders);
        EXPECT_EQ(paint.borders.front().width, c.firstBorderWidth);
    }
    // The well's shade is soft; the bar's glass lies under its gradient.
    EXPECT_EQ(surfacePaint(VDRole::well, VornMaterial::plain, true).borders.front().blur, 1.5);
    EXPECT_EQ(surfacePaint(VDRole::bar, VornMaterial::liquid, true).fills.front().fill,
              KitFill{MaterialLayer{SystemMaterial::ultraThin}});
}

} // namespace
} // namespace vorn
