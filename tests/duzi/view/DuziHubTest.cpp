#include "SeatFixture.h"
#include "ViewFixture.h"

#include "duzi/view/DuziHub.h"
#include "duzi/view/DuziHubGlyphLayers.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

enum class Glass { plain, frost, liquid, metal };

DuziViewLook lookOf(ViewWorld& world, DuziThemeKind design, Glass glass, DuziColourScheme scheme, bool hubHovered = false)
{
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, design);
    config.appearance.palette = DuziPalette::automatic;
    config.appearance.liquidGlass = glass == Glass::frost;
    config.appearance.trueLiquidGlass = glass == Glass::liquid;
    if (glass == Glass::metal) config.appearance.palette = DuziPalette::metalV2;
    world.state->setColourScheme(scheme);
    DuziView view = DuziView::live(group, config, std::nullopt);
    view.isCentreHovered = hubHovered;
    world.show(view);
    return DuziViewLook::of(*world.state->view(), *world.state, scheme, world.pieces);
}

} // namespace

TEST(DuziHub, ContentByDesignGlassAndPaint)
{
    using C = DuziHub::Content;
    const auto dark = DuziColourScheme::dark, light = DuziColourScheme::light;
    const struct {
        DuziThemeKind design;
        Glass glass;
        DuziColourScheme scheme;
        C expected;
    } cases[] = {
        {DuziThemeKind::original, Glass::plain, dark, C::darkFace},   {DuziThemeKind::original, Glass::plain, light, C::lightFace},
        {DuziThemeKind::original, Glass::frost, light, C::lightFace}, {DuziThemeKind::original, Glass::metal, dark, C::darkFace},
        {DuziThemeKind::chrome, Glass::plain, dark, C::chromeCentre}, {DuziThemeKind::chrome, Glass::liquid, light, C::chromeCentre},
        {DuziThemeKind::obsidian, Glass::plain, dark, C::darkFace},   {DuziThemeKind::obsidian, Glass::frost, dark, C::obsidianHub},
        {DuziThemeKind::obsidian, Glass::metal, light, C::obsidianHub}, {DuziThemeKind::ceramic, Glass::plain, dark, C::ceramicHub},
        {DuziThemeKind::ceramic, Glass::frost, dark, C::none},        {DuziThemeKind::ceramic, Glass::liquid, light, C::none},
        {DuziThemeKind::halo, Glass::plain, dark, C::darkFace},       {DuziThemeKind::halo, Glass::liquid, dark, C::haloHub},
        {DuziThemeKind::console, Glass::plain, light, C::consoleHub}, {DuziThemeKind::dial, Glass::frost, dark, C::dialHub},
        {DuziThemeKind::solaris, Glass::plain, dark, C::sun},         {DuziThemeKind::solaris, Glass::liquid, light, C::sun},
    };
    for (const auto& c : cases) {
        ViewWorld world;
        EXPECT_EQ(DuziHub::content(lookOf(world, c.design, c.glass, c.scheme)), c.expected)
            << int(c.design) << " glass " << int(c.glass) << " scheme " << int(c.scheme);
    }
}

// The key names the paint actually drawn: an `auto` palette with the scheme and accent it resolved to,
// so the hub's kept rasters change when the desktop turns dark.
TEST(DuziHub, LookKeyNamesDesignGlassAndPalette)
{
    ViewWorld world;
    EXPECT_EQ(lookOf(world, DuziThemeKind::chrome, Glass::frost, DuziColourScheme::dark).lookKey(),
              "chrome.frost.auto.dark.#5C8CFF");
    ViewWorld light;
    EXPECT_NE(lookOf(light, DuziThemeKind::chrome, Glass::frost, DuziColourScheme::light).lookKey(),
              lookOf(world, DuziThemeKind::chrome, Glass::frost, DuziColourScheme::dark).lookKey());
    ViewWorld solaris;
    EXPECT_EQ(lookOf(solaris, DuziThemeKind::solaris, Glass::liquid, DuziColourScheme::dark).lookKey(),
              "original.liquid.auto.dark.#5C8CFF");
}

TEST(DuziHub, SheenTable)
{
    const struct {
        bool dark, glass;
        double base, beta, gamma;
        Rgba rimTop;
    } cases[] = {
        {true, false, 0.34, 0.22, 0.8, {1, 1, 1, 1}},
        {true, true, 0.10, 0.15, 0.45, {1, 1, 1, 1}},
        {false, false, 0.07, 0.55, 0.26, {0, 0, 0, 0.6}},
        {false, true, 0.04, 0.55, 0.26, {0, 0, 0, 0.6}},
    };
    for (const auto& c : cases) {
        const auto t = DuziHub::sheenTable(c.dark, c.glass);
        EXPECT_EQ(t.base, c.base);
        EXPECT_EQ(t.beta, c.beta);
        EXPECT_EQ(t.gamma, c.gamma);
        EXPECT_EQ(t.rim[0], c.rimTop);
    }
}

TEST(DuziHub, ShadeOnlyOnLightPlainHubs)
{
    const struct {
        DuziThemeKind design;
        Glass glass;
        DuziColourScheme scheme;
        bool shaded;
    } cases[] = {
        {DuziThemeKind::original, Glass::plain, DuziColourScheme::light, true},
        {DuziThemeKind::original, Glass::liquid, DuziColourScheme::light, false},
        {DuziThemeKind::original, Glass::plain, DuziColourScheme::dark, false},
        {DuziThemeKind::console, Glass::plain, DuziColourScheme::light, true},
        {DuziThemeKind::obsidian, Glass::plain, DuziColourScheme::light, false},
        {DuziThemeKind::ceramic, Glass::plain, DuziColourScheme::light, false},
        {DuziThemeKind::original, Glass::metal, DuziColourScheme::light, false},
    };
    for (const auto& c : cases) {
        ViewWorld world;
        lookOf(world, c.design, c.glass, c.scheme);
        EXPECT_EQ(DuziHub::hubShade(world.context(), 40).has_value(), c.shaded) << int(c.design);
    }
}

TEST(DuziHub, TheSheenFadesInWhileTheHubIsHovered)
{
    ViewWorld world;
    lookOf(world, DuziThemeKind::original, Glass::plain, DuziColourScheme::dark, false);
    EXPECT_EQ(DuziHub::hubSheen(world.context(), 40).group()->opacity, 0) << "present but invisible";
    lookOf(world, DuziThemeKind::original, Glass::plain, DuziColourScheme::dark, true);
    EXPECT_LT(DuziHub::hubSheen(world.context(), 40).group()->opacity, 1) << "still fading in";
    world.scheduler.advance(0.6);
    EXPECT_DOUBLE_EQ(DuziHub::hubSheen(world.context(), 40).group()->opacity, 1);
}

TEST(DuziHub, HoveringChangesTheHubOfEveryDesign)
{
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                       DuziThemeKind::halo, DuziThemeKind::console}) {
        ViewWorld world;
        lookOf(world, design, Glass::plain, DuziColourScheme::dark, false);
        const Layer rest = DuziHubGlyphLayers::hubBody(world.context(), 40, 0.5);
        lookOf(world, design, Glass::plain, DuziColourScheme::dark, true);
        DuziHubGlyphLayers::hubBody(world.context(), 40, 0.5); // starts the hover animations
        world.scheduler.advance(1);
        const Layer hovered = DuziHubGlyphLayers::hubBody(world.context(), 40, 0.5);
        EXPECT_NE(rest, hovered) << int(design);
    }
}

// While the console's boot ring fades in, the hub it sits on keeps one picture (the ring is composited
// over it at the fade's opacity), so the hub and its blurred shadow are not drawn again every frame;
// once steady, the ring is part of the hub again.
TEST(DuziHub, TheConsoleBootRingFadesOverTheKeptHub)
{
    KitWorld world;
    const DuziGroup group = ring({6});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::console, true), std::nullopt));
    const auto at = [&](double t) {
        world.state->sigT.set(t, world.scheduler.now(), Transaction::immediate());
        const DuziViewContext c = world.context();
        return std::pair{DuziHub::hubBody(c, 40, 0.5), DuziHub::fadingBootRing(c, 40)};
    };
    const auto [before, none] = at(0);
    const auto [early, earlyRing] = at(0.05);
    const auto [late, lateRing] = at(0.12);
    const auto [steady, steadyRing] = at(0.5);
    EXPECT_FALSE(none) << "nothing shows before the ring fades in";
    ASSERT_TRUE(earlyRing);
    ASSERT_TRUE(lateRing);
    EXPECT_NE(*earlyRing, *lateRing) << "the ring's fade moves";
    EXPECT_EQ(early, late) << "the hub under it stays the same";
    EXPECT_EQ(before, early);
    EXPECT_FALSE(steadyRing);
    EXPECT_NE(steady, early) << "the steady ring is drawn in the hub";
}
