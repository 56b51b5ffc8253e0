#include "duzi/panel/DuziDisplayChoice.h"
#include "duzi/panel/DuziGeometry.h"

#include "PanelTestPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorn;
using DuziDisplayChoice::MenuInvocation;

namespace {

// Two displays side by side in y-up space, the right one shorter and raised: between them above the
// right one's top edge lies a region that belongs to no display.
const std::vector<DuziRect> kFrames{{0, 0, 1920, 1080}, {1920, 200, 1280, 720}};

} // namespace

TEST(DuziDisplayChoice, PointsInsideBetweenAndOutsideDisplays)
{
    struct Case {
        DuziPoint p;
        int display;
    };
    const Case cases[] = {
        {{100, 100}, 0},   {{2000, 300}, 1},  {{1920, 300}, 1}, // the shared edge goes to the right display
        {{1919.9, 300}, 0}, {{2500, 1000}, 1}, // above the short display: nearest is it (80 away), not 0 (580)
        {{1950, 1050}, 0},                     // 30 from display 0's right edge, 130 above display 1
        {{-50, -50}, 0},   {{5000, 500}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DuziDisplayChoice::index(c.p, kFrames), c.display) << c.p.x << "," << c.p.y;
    EXPECT_EQ(DuziDisplayChoice::index({1, 1}, std::vector<DuziRect>{}), std::nullopt);
    // Equal distances: the first frame.
    const std::vector<DuziRect> apart{{0, 0, 100, 100}, {200, 0, 100, 100}};
    EXPECT_EQ(DuziDisplayChoice::index({150, 50}, apart), 0);
}

TEST(DuziDisplayChoice, MenuBarDisplayPrefersPointerThenButtonThenMain)
{
    struct Case {
        std::optional<MenuInvocation> invocation;
        std::optional<DuziPoint> pointer;
        std::optional<int> button, main;
        std::optional<int> expected;
    };
    const DuziPoint onRight{2000, 300};
    const Case cases[] = {
        {MenuInvocation::mouse, onRight, 0, 0, 1},
        {MenuInvocation::mouse, DuziPoint{2500, 1000}, 0, 0, 1}, // outside every display: the nearest
        {MenuInvocation::other, onRight, 0, 1, 0},               // keyboard: the status item's display
        {std::nullopt, onRight, 1, 0, 1},
        {MenuInvocation::mouse, std::nullopt, 1, 0, 1},
        {MenuInvocation::mouse, DuziPoint{NAN, NAN}, 1, 0, 1},
        {MenuInvocation::other, std::nullopt, -1, 1, 1},         // −1 and n count as not given
        {MenuInvocation::other, std::nullopt, 2, 1, 1},
        {MenuInvocation::other, std::nullopt, 2, 2, 0},
        {MenuInvocation::other, std::nullopt, std::nullopt, -1, 0},
        {MenuInvocation::other, std::nullopt, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuziDisplayChoice::menuBarDisplay(c.invocation, c.pointer, c.button, c.main, kFrames), c.expected);
    EXPECT_EQ(DuziDisplayChoice::menuBarDisplay(MenuInvocation::mouse, onRight, 0, 0, std::vector<DuziRect>{}),
              std::nullopt);
}

TEST(DuziDisplayChoice, MenuBarShiftMakesRoomForTheCaption)
{
    DuziGeometryLook look;
    const DuziGeometry g(2, 1, 1, look); // radius 181, caption rests at 208.4
    EXPECT_DOUBLE_EQ(g.menuBarShiftUp(false, true), 0);
    EXPECT_DOUBLE_EQ(g.menuBarShiftUp(true, false), (g.captionRestRadius() + 13 - 181) / 2);
    // The dial's ticks: at least (outer radius + 47 × scale − R) / 2.
    look.theme = DuziThemeKind::dial;
    for (double scale : {0.8, 1.0, 2.2}) {
        const DuziGeometry dial(1, scale, 1, look);
        EXPECT_GE(dial.menuBarShiftUp(true, true), (dial.outerRadius(0) + 47 * scale - dial.radius()) / 2 - 1e-12);
    }
    // Never negative, also when the caption would rest inside the ring.
    auto tight = g;
    tight.expansionGap = 0;
    tight.layerThickness = 1;
    EXPECT_GE(tight.menuBarShiftUp(true, false), 0);

    const double shift = g.menuBarShiftUp(true, false);
    EXPECT_TRUE(g.menuBarFits({0, 0, 362, 362 + 2 * shift}, shift));
    EXPECT_FALSE(g.menuBarFits({0, 0, 361.9, 1000}, shift));
    EXPECT_FALSE(g.menuBarFits({0, 0, 1000, 362 + 2 * shift - 0.1}, shift));
    EXPECT_EQ(DuziGeometry::menuBarCentre({1920, 200, 1280, 720}, 10), (DuziPoint{2560, 570}));
    EXPECT_EQ(DuziGeometry::openingCentre({5, 6}, std::nullopt, 10), (DuziPoint{5, 6}));
    EXPECT_EQ(DuziGeometry::openingCentre({5, 6}, DuziRect{0, 0, 100, 50}, 10), (DuziPoint{50, 35}));
}

TEST(DuziDisplayChoice, PointerRingStaysOnThePointerUnlessThatPutsItOffTheDisplay)
{
    // A ring reaching 180 left, right and up and 200 down with its caption (y up throughout).
    constexpr double R = 180, below = 200;
    const DuziRect primary{0, 0, 1920, 1080};
    const DuziRect leftOfPrimary{-1280, -300, 1280, 720}; // a second display, lower and to the left
    struct Case {
        const char* what;
        DuziRect frame;
        DuziPoint pointer;
        DuziPoint expected;
    };
    const Case cases[] = {
        {"middle", primary, {960, 540}, {960, 540}},
        {"just fits at the bottom-left", primary, {180, 200}, {180, 200}},
        {"just fits at the top-right", primary, {1740, 900}, {1740, 900}},
        {"top-left corner", primary, {5, 1075}, {180, 900}},
        {"bottom-right corner", primary, {1919, 0}, {1740, 200}},
        {"left edge", primary, {10, 540}, {180, 540}},
        {"right edge", primary, {1900, 540}, {1740, 540}},
        {"top edge", primary, {960, 1079}, {960, 900}},
        {"bottom edge leaves room for the caption", primary, {960, 50}, {960, 200}},
        {"display away from the origin, its bottom-left", leftOfPrimary, {-1275, -295}, {-1100, -100}},
        {"display away from the origin, its top-right", leftOfPrimary, {-1, 419}, {-180, 240}},
        {"display away from the origin, inside", leftOfPrimary, {-640, 60}, {-640, 60}},
        {"display smaller than the ring: centred on it", DuziRect{0, 0, 300, 300}, {10, 10}, {150, 160}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuziGeometry::pointerCentre(c.pointer, c.frame, R, below), c.expected) << c.what;
}
