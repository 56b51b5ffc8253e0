#include "duzi/view/DuziCloseGlyph.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

DuziCloseGlyph glyphOf(DuziThemeKind design, bool hovered, bool arrived, bool closing)
{
    DuziCloseGlyph glyph;
    glyph.design = design;
    glyph.reach = 5.5;
    glyph.lineWidth = 2;
    glyph.isHovered = hovered;
    glyph.arrived = arrived;
    glyph.closing = closing;
    return glyph;
}

} // namespace

TEST(DuziCloseGlyph, PoseForEveryFlagCombination)
{
    using P = DuziCloseGlyph::Pose;
    const struct {
        DuziThemeKind design;
        bool hovered, arrived, closing;
        P expected;
    } cases[] = {
        // original: spins in from −180°, turns into a plus while hovered, spins out to 180°.
        {DuziThemeKind::original, false, false, false, {-180, 0.5, 2, 1, 0}},
        {DuziThemeKind::original, true, false, false, {-135, 0.5, 2, 1, 0}},
        {DuziThemeKind::original, false, true, false, {0, 1, 2, 1, 1}},
        {DuziThemeKind::original, true, true, false, {45, 1, 2, 1, 1}},
        {DuziThemeKind::original, false, true, true, {180, 0.55, 2, 1, 0}},
        {DuziThemeKind::original, true, true, true, {225, 0.55, 2, 1, 0}},
        {DuziThemeKind::original, false, false, true, {180, 0.55, 2, 1, 0}},
        {DuziThemeKind::original, true, false, true, {225, 0.55, 2, 1, 0}},
        // obsidian never trims: it fades, and thins while closing.
        {DuziThemeKind::obsidian, false, false, false, {0, 0.5, 2, 0, 1}},
        {DuziThemeKind::obsidian, false, true, false, {0, 1, 2, 0.72, 1}},
        {DuziThemeKind::obsidian, true, true, false, {0, 1, 3.8, 1, 1}},
        {DuziThemeKind::obsidian, false, true, true, {0, 0.4, 0.6, 0, 1}},
        {DuziThemeKind::obsidian, true, true, true, {0, 0.4, 2 * 1.9 * 0.3, 0, 1}},
        // ceramic shrinks while hovered and grows in from 1.4.
        {DuziThemeKind::ceramic, false, false, false, {0, 1.4, 2, 0, 1}},
        {DuziThemeKind::ceramic, true, true, false, {0, 0.86, 2.4, 1, 1}},
        // halo: weight halved and the glyph grown while hovered.
        {DuziThemeKind::halo, true, true, false, {0, 1.12, 1, 1, 1}},
        {DuziThemeKind::halo, false, true, true, {-45, 1.2, 2, 1, 0}},
        {DuziThemeKind::console, true, true, false, {90, 1.15, 2.6, 1, 1}},
        {DuziThemeKind::dial, false, false, false, {-90, 0.8, 2, 1, 0}},
        {DuziThemeKind::solaris, true, true, false, {45, 1, 2, 1, 1}},
    };
    for (const auto& c : cases) {
        const P pose = glyphOf(c.design, c.hovered, c.arrived, c.closing).pose();
        EXPECT_DOUBLE_EQ(pose.rotation, c.expected.rotation) << int(c.design) << c.hovered << c.arrived << c.closing;
        EXPECT_DOUBLE_EQ(pose.scale, c.expected.scale) << int(c.design) << c.hovered << c.arrived << c.closing;
        EXPECT_DOUBLE_EQ(pose.weight, c.expected.weight) << int(c.design) << c.hovered << c.arrived << c.closing;
        EXPECT_DOUBLE_EQ(pose.opacity, c.expected.opacity) << int(c.design) << c.hovered << c.arrived << c.closing;
        EXPECT_DOUBLE_EQ(pose.trim, c.expected.trim) << int(c.design) << c.hovered << c.arrived << c.closing;
    }
}

TEST(DuziCloseGlyph, ConsoleArmsArriveOneAfterAnotherAndLeaveInReverse)
{
    const auto look = DuziCloseGlyph::look(DuziThemeKind::console);
    EXPECT_EQ(look.revealDelays, (std::array<double, 4>{0, 0.05, 0.1, 0.15}));
    EXPECT_EQ(look.closeDelays, (std::array<double, 4>{0.15, 0.1, 0.05, 0}));
    EXPECT_EQ(look.reveal, Animation::linear(0.05));
    EXPECT_EQ(look.cap, LineCap::butt);
}

TEST(DuziCloseGlyph, HaloArmsGrowWhileHoveredAndChromeArmsRedraw)
{
    const DuziCloseGlyph halo = glyphOf(DuziThemeKind::halo, true, true, false);
    EXPECT_DOUBLE_EQ(halo.arm(0).reachFactor, 1.4);
    EXPECT_DOUBLE_EQ(halo.arm(3).reachFactor, 1.4);
    EXPECT_DOUBLE_EQ(glyphOf(DuziThemeKind::halo, false, true, false).arm(0).reachFactor, 1);

    const DuziCloseGlyph chrome = glyphOf(DuziThemeKind::chrome, true, true, false);
    EXPECT_DOUBLE_EQ(chrome.redraw(0, 0), 1);
    EXPECT_NEAR(chrome.redraw(0, 0.101), 0.02, 1e-9) << "collapsed to the centre";
    EXPECT_GT(chrome.redraw(1, 0.101), 0.02) << "odd arms follow 0.08 s later";
    EXPECT_DOUBLE_EQ(chrome.redraw(0, 0.5), 1) << "drawn out again";
    EXPECT_DOUBLE_EQ(glyphOf(DuziThemeKind::original, true, true, false).redraw(0, 0.1), 1);
    EXPECT_DOUBLE_EQ(glyphOf(DuziThemeKind::chrome, false, true, false).redraw(0, 0.1), 1) << "leaving hover shows nothing";
}

TEST(DuziCloseGlyph, ArmsAreTheFourDiagonalsAndVanishWhenTrimmed)
{
    DuziCloseGlyph glyph = glyphOf(DuziThemeKind::chrome, false, true, false);
    const Layer drawn = glyph.layer({50, 50});
    ASSERT_TRUE(drawn.group());
    EXPECT_EQ(drawn.group()->children.size(), 4u);
    EXPECT_EQ(drawn.group()->shadow->offset.y, 0.4);
    glyph.arrived = false; // trimmed to nothing before arrival
    EXPECT_TRUE(glyph.layer({50, 50}).group()->children.empty());
}
