#include "ViewFixture.h"

#include "duzi/view/DuziBackdrop.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

TEST(DuziViewHandlers, OpeningIsASpringAboveTwoHundredthsOfBounceElseTheDesignCurve)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    for (DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                 DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial, DuziThemeKind::solaris}) {
        for (double overshoot : {0.0, 0.1, 1.0}) {
            DuziConfiguration config = configWith(group, design, true);
            DuziDesignTuning tuning = config.motion.tuning(design);
            tuning.overshoot = overshoot;
            config.motion.setTuning(tuning, design);
            world.show(DuziView::live(group, config, std::nullopt));
            const DuziViewContext c = world.context();
            const auto& p = c.profile();
            const auto animation = DuziViewHandlers::openingAnimation(c);
            ASSERT_TRUE(animation);
            const double bounce = overshoot * p.openBounce;
            EXPECT_EQ(animation->isSpring(), bounce > 0.02) << static_cast<int>(design) << " " << overshoot;
            if (animation->isSpring()) EXPECT_DOUBLE_EQ(animation->spring()->dampingFraction, std::max(1 - bounce, 0.55));
        }
        world.show(DuziView::live(group, configWith(group, design, false), std::nullopt));
        EXPECT_FALSE(DuziViewHandlers::openingAnimation(world.context()));
    }
}

TEST(DuziViewHandlers, AppearingArrivesAtOnceWithoutMotionAndOnTheNextTurnWithIt)
{
    {
        ViewWorld world;
        DuziGroup group = ring({6});
        world.show(DuziView::live(group, configWith(group, DuziThemeKind::original, false), std::nullopt));
        DuziViewHandlers::appear(*world.state);
        EXPECT_TRUE(world.state->hasAppeared);
        EXPECT_TRUE(world.state->arrivalSettled);
    }
    {
        ViewWorld world;
        DuziGroup group = ring({6});
        world.show(DuziView::live(group, configWith(group, DuziThemeKind::original, true), std::nullopt));
        DuziViewHandlers::appear(*world.state);
        EXPECT_FALSE(world.state->hasAppeared);
        world.scheduler.runPending();
        EXPECT_TRUE(world.state->hasAppeared);
    }
    {
        // A live Solaris ring settles only after its arrival span.
        ViewWorld world;
        DuziGroup group = ring({6});
        world.show(DuziView::live(group, configWith(group, DuziThemeKind::solaris, true), std::nullopt));
        DuziViewHandlers::appear(*world.state);
        EXPECT_FALSE(world.state->arrivalSettled);
        world.scheduler.advance(world.context().motion.arrivalSpan(1, 6) + 0.06);
        EXPECT_TRUE(world.state->arrivalSettled);
    }
}

TEST(DuziViewHandlers, TheSignatureSettlesAtMostAt1Point7)
{
    ViewWorld world;
    DuziGroup group = ring({6, 6, 6});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::console, true), std::nullopt));
    const DuziViewContext c = world.context();
    const auto& p = c.profile();
    EXPECT_DOUBLE_EQ(DuziViewHandlers::settle(c), std::min(p.clockSettled + 2 * p.clockSettledPerLayer, 1.7));
}

TEST(DuziBackdrop, WindowSizesAndTheGreyThreshold)
{
    EXPECT_EQ(DuziBackdrop::windowRadius(30), 3);
    EXPECT_EQ(DuziBackdrop::windowRadius(96), 8);
    EXPECT_EQ(DuziBackdrop::windowRadius(120), 10);
    const DuziRect screen{0, 0, 1600, 900};
    for (const auto& [grey, light] : std::vector<std::pair<int, bool>>{{184, true}, {183, false}, {255, true}}) {
        PixelBuffer pixels{96, 54, std::vector<std::uint8_t>(96 * 54 * 4, static_cast<std::uint8_t>(grey))};
        const auto thumb = DuziBackdrop::lumaOf(pixels);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(DuziBackdrop::isLight(*thumb, screen, {800, 450}), light) << grey;
    }
}

TEST(DuziBackdrop, APictureLightAboveAndDarkBelowAndANewPictureIsSampledAgain)
{
    DuziBackdrop::clearCache();
    FakeScheduler scheduler;
    DuziPlainDesignPieces pieces;
    DuziViewServices services{scheduler, pieces};
    const DuziDisplay display{{0, 0, 1600, 900}, 1, true};
    services.displays = [display] { return std::vector<DuziDisplay>{display}; };
    std::string identity = "picture-1";
    int loads = 0;
    bool inverted = false;
    services.desktopPicture.identity = [&](const DuziDisplay&) { return std::optional<std::string>(identity); };
    services.desktopPicture.pixels = [&](const DuziDisplay&, int maxWidth) -> std::optional<PixelBuffer> {
        ++loads;
        PixelBuffer pixels{maxWidth, 54, std::vector<std::uint8_t>(static_cast<std::size_t>(maxWidth) * 54 * 4, 255)};
        for (int row = 0; row < 54; ++row) // the top half white, the bottom half black (or the other way)
            for (int column = 0; column < maxWidth; ++column)
                for (int channel = 0; channel < 3; ++channel)
                    pixels.bytes[(static_cast<std::size_t>(row) * maxWidth + column) * 4 + channel] =
                        ((row < 27) != inverted) ? 255 : 0;
        return pixels;
    };
    // y grows upwards: 800 is near the top of the screen.
    EXPECT_TRUE(DuziBackdrop::isLightBackdrop(services, {800, 800}));
    EXPECT_FALSE(DuziBackdrop::isLightBackdrop(services, {800, 100}));
    EXPECT_EQ(loads, 1); // the second look used the cached thumbnail
    identity = "picture-2";
    inverted = true;
    EXPECT_FALSE(DuziBackdrop::isLightBackdrop(services, {800, 800}));
    EXPECT_EQ(loads, 2);
    // No picture: not light.
    services.desktopPicture.identity = [](const DuziDisplay&) { return std::optional<std::string>(); };
    EXPECT_FALSE(DuziBackdrop::isLightBackdrop(services, {800, 800}));
}

TEST(DuziBackdrop, ContrastDarkensAndShadowsByStrength)
{
    const Layer content = ShapeLayer{Path::circle({5, 5}, 5), Fill(Rgba{1, 1, 1, 1}), std::nullopt};
    EXPECT_EQ(DuziBackdrop::lightBackdropContrast(content, 0), content);
    const Layer strong = DuziBackdrop::lightBackdropContrast(content, 1);
    ASSERT_TRUE(strong.group());
    EXPECT_DOUBLE_EQ(strong.group()->brightness, -0.12);
    EXPECT_DOUBLE_EQ(strong.group()->shadow->colour.alpha, 0.42);
    EXPECT_DOUBLE_EQ(strong.group()->shadow->radius, 1.3);
    const Layer weak = DuziBackdrop::lightBackdropContrast(content, 0.3);
    EXPECT_NEAR(weak.group()->brightness, -0.036, 1e-12);
    EXPECT_NEAR(weak.group()->shadow->radius, 0.95, 1e-12);
}
