#include "model/DuziAppearance.h"
#include "model/DuziDesignLook.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace vorn;

namespace {

// Every design, named as documents store it, so the rows stay with their designs whatever the
// enumeration's order.
struct Row {
    std::string_view name;
    bool edgeFade; // on a plain paint
    bool edgeFadeOnMetal;
    bool centreGlass; // without a glass material
    bool centreGlassOnFrost;
    DuziGlowColour lightsFromOriginal; // the lights after switching from the original look
    bool keepsMetalPaint;
};

constexpr Row rows[] = {
    {"original", true, true, false, true, DuziGlowColour::blue, true},
    {"chrome", true, true, true, true, DuziGlowColour::white, true},
    {"obsidian", false, false, false, true, DuziGlowColour::blue, true},
    {"ceramic", false, true, false, true, DuziGlowColour::blue, true},
    {"halo", false, false, false, true, DuziGlowColour::blue, true},
    {"console", true, true, false, true, DuziGlowColour::blue, true},
    {"dial", true, true, false, true, DuziGlowColour::blue, true},
    {"solaris", false, false, false, false, DuziGlowColour::custom, false},
};

} // namespace

TEST(DuziDesignLook, EveryDesignHasItsRow)
{
    ASSERT_EQ(std::size(rows), DuziCaseNames<DuziThemeKind>::names.size());
    for (const Row& row : rows) EXPECT_TRUE(duziCaseNamed<DuziThemeKind>(row.name)) << row.name;
    EXPECT_EQ(&duziDesignLook(static_cast<DuziThemeKind>(42)), &duziDesignLook(DuziThemeKind::original));
}

TEST(DuziDesignLook, EdgeFadeAndCentreGlassFollowEachDesign)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DuziAppearance look = DuziAppearance::standard(duziThemeKindLenient(row.name));
        EXPECT_EQ(look.showsEdgeFade(), row.edgeFade);
        EXPECT_EQ(look.showsCentreGlass(), row.centreGlass);
        look.palette = DuziPalette::metalV2;
        EXPECT_EQ(look.showsEdgeFade(), row.edgeFadeOnMetal);
        look.setGlassKind(DuziGlassKind::frost);
        EXPECT_FALSE(look.showsEdgeFade()) << "no edge fade on glass";
        EXPECT_EQ(look.showsCentreGlass(), row.centreGlassOnFrost);
        look.setGlassKind(DuziGlassKind::liquid);
        EXPECT_EQ(look.showsCentreGlass(), row.centreGlassOnFrost);
    }
}

TEST(DuziDesignLook, SwitchingThereAndBackRestoresTheOriginalLook)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DuziThemeKind design = duziThemeKindLenient(row.name);
        const DuziAppearance there = DuziAppearance::standard().switchingDesign(design);
        EXPECT_EQ(there.theme, design);
        EXPECT_EQ(there.glowColour, row.lightsFromOriginal);
        EXPECT_EQ(there.pointerColour, row.lightsFromOriginal);
        EXPECT_EQ(there.switchingDesign(DuziThemeKind::original), DuziAppearance::standard());

        DuziAppearance metal = DuziAppearance::standard();
        metal.palette = DuziPalette::metalV2;
        EXPECT_EQ(metal.switchingDesign(design).palette == DuziPalette::metalV2, row.keepsMetalPaint);
    }
}
