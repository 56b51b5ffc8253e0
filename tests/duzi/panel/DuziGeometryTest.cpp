/*
 * Checks the ring's measures and its hit test against numbers worked out by hand. A geometry is
 * built from a layer count, a scale, a hub size and a look, and its radii then decide in slot()
 * which seat or fan item a point falls on, if one does. The tests turn an angle and a radius into
 * a point with at(): 0 degrees is at the top, angles grow clockwise and y points down. slot() also
 * takes the seat counts of the layers and, for an open fan, its centre angle, its item count and
 * the seat it came from.
 */
#include "duzi/panel/DuziGeometry.h"

#include "PanelTestPrinters.h"

#include "model/DuziConfiguration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vorn;

namespace {

DuziGeometry classic(int layers, DuziThemeKind theme = DuziThemeKind::original, double scale = 1, double centre = 1)
{
    DuziGeometryLook look;
    look.theme = theme;
    return DuziGeometry(layers, scale, centre, look);
}

DuziPoint at(double degrees, double radius) { return DuziGeometry::point({degrees, radius}); }

std::optional<DuziSlotIndex> seat(int layer, int slot) { return DuziSlotIndex{layer, slot}; }
std::optional<DuziSlotIndex> fanItem(int item) { return DuziSlotIndex::expansion(item); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The radii add up outwards: hub 46, gap 6, band 60, layer gap 5, band 60. That gives bands of 52
// to 112 and 117 to 177, and 4 more make the radius of 181. Icons sit in the middle of a band, 52
// + 30 = 82.
TEST(DuziGeometry, TwoOriginalLayersAtScaleOneHaveTheWorkedRadii)
{
    const auto g = classic(2);
    EXPECT_DOUBLE_EQ(g.centerRadius, 46);
    EXPECT_DOUBLE_EQ(g.innerRadius(0), 52);
    EXPECT_DOUBLE_EQ(g.outerRadius(0), 112);
    EXPECT_DOUBLE_EQ(g.innerRadius(1), 117);
    EXPECT_DOUBLE_EQ(g.outerRadius(1), 177);
    EXPECT_DOUBLE_EQ(g.iconRadius(0), 82);
    EXPECT_DOUBLE_EQ(g.iconRadius(1), 147);
    EXPECT_DOUBLE_EQ(g.radius(), 181);
    EXPECT_DOUBLE_EQ(g.size(), 362);
    EXPECT_TRUE(g.isCentre(at(30, 49)));
    EXPECT_FALSE(g.isCentre(at(30, 49.01)));
    // Fan band and caption: 177 + 5 = 182 … 182 + 52.8.
    EXPECT_DOUBLE_EQ(g.expansionInnerRadius(), 182);
    EXPECT_DOUBLE_EQ(g.expansionOuterRadius(), 182 + 0.88 * 60);
    // The fan answers from the edge of the last band, 177, though its own band starts at 182, so
    // the 5 between them is not a dead strip.
    EXPECT_DOUBLE_EQ(g.fanReachStart(), 177);
    EXPECT_DOUBLE_EQ(g.captionRestRadius(), g.expansionIconRadius());
    EXPECT_DOUBLE_EQ(g.frameSize(), 2 * (g.expansionOuterRadius() + 4 + g.glowRoom));
}

TEST(DuziGeometry, DesignsAdjustTheBaseGeometry)
{
    struct Case {
        DuziThemeKind theme;
        double centerRadius, centerGap, thickness, layerGap, expansionGap, hubReach;
        bool staggers, solaris;
    };
    // The hub reach is the hub radius plus half the gap, 46 + 3 = 49. For console it is 52 + 0,
    // since its hub takes in the gap.
    const Case cases[] = {
        {DuziThemeKind::original, 46, 6, 60, 5, 1, 49, false, false},
        {DuziThemeKind::console, 52, 0, 60, 5, 0, 52, false, false},
        {DuziThemeKind::obsidian, 46, 6, 60, 5, 1, 49, true, false},
        {DuziThemeKind::dial, 46, 6, 60, 0, 0, 49, false, false},
        {DuziThemeKind::solaris, 46, 6, 96, 3, 1, 49, false, true},
        {DuziThemeKind::halo, 46, 6, 60, 5, 1, 49, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(duziCaseName(c.theme));
        const auto g = classic(2, c.theme);
        EXPECT_DOUBLE_EQ(g.centerRadius, c.centerRadius);
        EXPECT_DOUBLE_EQ(g.centerGap, c.centerGap);
        EXPECT_DOUBLE_EQ(g.layerThickness, c.thickness);
        EXPECT_DOUBLE_EQ(g.layerGap, c.layerGap);
        EXPECT_DOUBLE_EQ(g.expansionGap, c.expansionGap);
        EXPECT_EQ(g.staggersLayers, c.staggers);
        EXPECT_EQ(g.isSolaris, c.solaris);
        EXPECT_TRUE(g.isCentre(at(10, c.hubReach)));
        EXPECT_FALSE(g.isCentre(at(10, c.hubReach + 0.01)));
    }
    EXPECT_DOUBLE_EQ(classic(1, DuziThemeKind::solaris).expansionThickness(), 82);
    EXPECT_DOUBLE_EQ(classic(1, DuziThemeKind::solaris).captionRestRadius(),
                     classic(1, DuziThemeKind::solaris).expansionIconRadius() - 16);
}

TEST(DuziGeometry, OutOfRangeAndMissingNumbersAreHeld)
{
    struct Case {
        double scale, centre, expectedScale, expectedHub;
    };
    // Scale is held to 0.8 to 2.2 and the hub size to 0.5 to 1.3. An infinity goes to the nearer
    // limit, but NaN becomes 1: it compares false with both limits, so a plain clamp would let it
    // through.
    const Case cases[] = {
        {3, 1, 2.2, 46 * 2.2},         {0.1, 1, 0.8, 46 * 0.8},          {1, 2, 1, 1.3 * 46},
        {1, 0, 1, 0.5 * 46},           {kNaN, 1, 1, 46},                 {1, kNaN, 1, 46},
        {INFINITY, 1, 2.2, 46 * 2.2},  {-INFINITY, 1, 0.8, 46 * 0.8},
    };
    for (const auto& c : cases) {
        const DuziGeometry g(2, c.scale, c.centre);
        EXPECT_DOUBLE_EQ(g.scale, c.expectedScale) << c.scale;
        EXPECT_DOUBLE_EQ(g.centerRadius, c.expectedHub) << c.scale << " " << c.centre;
    }
    const DuziGeometry big(2, 3, 1), clamped(2, 2.2, 1);
    EXPECT_DOUBLE_EQ(big.radius(), clamped.radius());
    EXPECT_DOUBLE_EQ(big.frameSize(), clamped.frameSize());

    EXPECT_EQ(DuziGeometry(0, 1, 1).layerCount, 1);
    EXPECT_EQ(DuziGeometry(-5, 1, 1).layerCount, 1);
    EXPECT_EQ(DuziGeometry(1'000'000, 1, 1).layerCount, DuziGeometry::maximumLayers);

    DuziGeometryLook look;
    look.groupGap = kNaN;
    look.glowSize = kNaN;
    look.glowSpread = kNaN;
    look.pointerSize = kNaN;
    look.pointerLight = kNaN;
    const DuziGeometry g(2, kNaN, kNaN, look);
    EXPECT_TRUE(std::isfinite(g.frameSize()));
    EXPECT_TRUE(std::isfinite(g.glowRoom));
    EXPECT_DOUBLE_EQ(g.expansionGap, 1);
}

// The room is the light's reach less half the band, plus 8, and at least 10. When the pointer
// light reaches further than the glow, its reach decides.
TEST(DuziGeometry, GlowRoomFollowsGlowPointerLightAndGlass)
{
    DuziGeometryLook look; // spread 0.5, size 1: l = 37.2 + 13 = 50.2, r = 20.2
    EXPECT_DOUBLE_EQ(DuziGeometry(1, 1, 1, look).glowRoom, 28.2);
    look.glowSize = 0; // held to 0.2: r = 10.04 − 30 < 0 → at least 10
    EXPECT_DOUBLE_EQ(DuziGeometry(1, 1, 1, look).glowRoom, 10);
    look.pointerLight = 0.5;
    look.pointerSize = 2; // 100.4 − 30 + 8
    EXPECT_DOUBLE_EQ(DuziGeometry(1, 1, 1, look).glowRoom, 78.4);
    look.pointerSize = 100; // held to 2.5: 125.5 − 30 + 8
    EXPECT_DOUBLE_EQ(DuziGeometry(1, 1, 1, look).glowRoom, 103.5);
    // The look carries over from step to step, so it is reset here; otherwise the pointer light
    // would still be on and could hide what glass asks for.
    look = {};
    look.glowSize = 0;
    look.glass = true;
    EXPECT_DOUBLE_EQ(DuziGeometry(1, 2, 1, look).glowRoom, 52);
    look.glowSize = 1000;
    EXPECT_DOUBLE_EQ(DuziGeometry(1, 2.2, 1, look).glowRoom, 190);
}

TEST(DuziGeometry, SeatBoundariesOfAClassicLayer)
{
    const auto g = classic(1);
    const std::vector<int> counts{8};
    struct Case {
        double degrees;
        int slot;
    };
    // Each of the eight seats spans 45 degrees around its centre, and an edge belongs to the next
    // seat: 22.5 / 45 + 0.5 = 1 gives seat 1, while 337.5 / 45 + 0.5 = 8 wraps round to seat 0.
    const Case cases[] = {{0, 0}, {22.49, 0}, {22.5, 1}, {45, 1}, {67.49, 1}, {180, 4},
                          {337.49, 7}, {337.5, 0}, {359.99, 0}};
    for (const auto& c : cases) EXPECT_EQ(g.slot(at(c.degrees, 80), counts), seat(0, c.slot)) << c.degrees;
}

TEST(DuziGeometry, RadialBoundariesHubGapsAndOutside)
{
    const auto g = classic(3);
    const std::vector<int> counts{4, 6, 8};
    struct Case {
        double radius;
        std::optional<DuziSlotIndex> hit;
    };
    // At 0 degrees the seat is 0 whatever the count, so only the layer changes. A layer answers
    // until the next band starts, at 117 and at 182, and the last one up to the ring's radius, 242
    // + 4 = 246.
    const Case cases[] = {
        {0, std::nullopt},  {49, std::nullopt}, // the hub
        {49.5, seat(0, 0)}, {112, seat(0, 0)},  {114, seat(0, 0)}, // room before the band and the gap belong inside
        {116.99, seat(0, 0)}, {117, seat(1, 0)}, {181.99, seat(1, 0)}, {182, seat(2, 0)},
        {246, seat(2, 0)},  {246.01, std::nullopt}, {1000, std::nullopt},
    };
    ASSERT_DOUBLE_EQ(g.radius(), 246);
    for (const auto& c : cases) EXPECT_EQ(g.slot(at(0, c.radius), counts), c.hit) << c.radius;
}

TEST(DuziGeometry, PointOnTheRadiusHitsTheLastLayerAndBeyondNothing)
{
    const auto g = classic(2);
    const std::vector<int> counts{8, 8};
    // The outer limit is inclusive, and the next double above it already misses. The check needs
    // the point's length to come back as exactly the radius after the conversion to x and y.
    EXPECT_EQ(g.slot(at(90, g.radius()), counts), seat(1, 2));
    EXPECT_EQ(g.slot(at(90, std::nextafter(g.radius(), 1e9)), counts), std::nullopt);
}

TEST(DuziGeometry, LayersWithoutSeatsAndUnknownPointsHitNothing)
{
    const auto g = classic(2);
    // A count of zero or less leaves no seat width to divide by, so the point hits nothing, even
    // though the other layer has seats.
    EXPECT_EQ(g.slot(at(0, 80), std::vector<int>{0, 8}), std::nullopt);
    EXPECT_EQ(g.slot(at(0, 80), std::vector<int>{-3, 8}), std::nullopt);
    EXPECT_EQ(g.slot(at(0, 150), std::vector<int>{8}), std::nullopt); // counts shorter than the layers
    EXPECT_EQ(g.slot(at(0, 80), std::vector<int>{}), std::nullopt);
    EXPECT_EQ(g.slot({kNaN, kNaN}, std::vector<int>{8, 8}), std::nullopt);
    EXPECT_EQ(g.slot({INFINITY, 0}, std::vector<int>{8, 8}), std::nullopt);
    EXPECT_FALSE(g.isCentre({kNaN, 0}));
    EXPECT_DOUBLE_EQ(DuziGeometry::angle(3, 0), 0);
    EXPECT_DOUBLE_EQ(g.angle(1, 3, -1), 0);
    // An open fan whose angle is unknown is ignored rather than answering NaN items.
    EXPECT_EQ(g.slot(at(0, 200), std::vector<int>{8, 8}, DuziGeometry::OpenFan{kNaN, 3}), std::nullopt);
}

TEST(DuziGeometry, ObsidianStaggersOddLayersByHalfASeat)
{
    const auto g = classic(2, DuziThemeKind::obsidian);
    const std::vector<int> counts{8, 8};
    EXPECT_DOUBLE_EQ(g.angle(1, 0, 8), 22.5);
    EXPECT_DOUBLE_EQ(g.angle(0, 0, 8), 0);
    EXPECT_DOUBLE_EQ(g.seatPolar(1, 0, 8, true).degrees, 22.5);
    // Staggered bands overlap, so the layers meet halfway between their icon radii, 82 and 118,
    // and a point exactly on that border goes to the outer one.
    const double boundary = (g.iconRadius(0) + g.iconRadius(1)) / 2;
    ASSERT_DOUBLE_EQ(boundary, 100);
    EXPECT_EQ(g.slot(at(10, 99.99), counts), seat(0, 0));
    EXPECT_EQ(g.slot(at(10, 100), counts), seat(1, 0));
    EXPECT_EQ(g.slot(at(0, 110), counts), seat(1, 0));
    // Layer 1 is turned by 22.5 degrees, so its seat 0 runs from 0 up to, but not including, 45.
    // Here 359.9 - 22.5 = 337.4, and 337.4 / 45 + 0.5 is just under 8: seat 7.
    EXPECT_EQ(g.slot(at(359.9, 110), counts), seat(1, 7));
    EXPECT_EQ(g.slot(at(44.9, 110), counts), seat(1, 0));
    EXPECT_EQ(g.slot(at(45, 110), counts), seat(1, 1));
}

TEST(DuziGeometry, ChromeHubIsARoundedSquare)
{
    const auto g = classic(1, DuziThemeKind::chrome);
    // The hub reaches further along the axes, 65.4, than along the diagonals, about 52.5, so its
    // rounded corners point up, down, left and right. The 1e-9 below leaves room for rounding in
    // at().
    const double axis = 1.4 * 46 + 1;
    const double diagonal = 1.4 * 0.79912 * 46 + 1;
    for (double a : {0.0, 90.0, 180.0, 270.0}) {
        EXPECT_TRUE(g.isCentre(at(a, axis - 1e-9))) << a;
        EXPECT_FALSE(g.isCentre(at(a, axis + 0.01))) << a;
    }
    for (double a : {45.0, 135.0, 225.0, 315.0}) {
        EXPECT_TRUE(g.isCentre(at(a, diagonal - 1e-9))) << a;
        EXPECT_FALSE(g.isCentre(at(a, diagonal + 0.01))) << a;
    }
}

TEST(DuziGeometry, FanItemWidthStaysWithinItsBounds)
{
    const auto g = classic(2);
    for (int m = -1; m <= 40; ++m) {
        const double free = g.expansionItemWidth(m, std::nullopt);
        EXPECT_GE(free, 17) << m;
        EXPECT_LE(free, 30) << m;
        // With an origin only the lower bound is checked, because a wide parent seat can take an
        // item past 30: 45 x 147 / 208.4 is about 31.7. Layers -1 and 5 are not in this ring and
        // must still give a usable width.
        for (int slots : {1, 2, 8, 12, 40})
            for (int layer : {-1, 0, 1, 5})
                EXPECT_GE(g.expansionItemWidth(m, DuziFanOrigin{layer, slots, 0}), 17) << m << " " << slots;
    }
    EXPECT_DOUBLE_EQ(g.expansionItemWidth(5, std::nullopt), 30);
    EXPECT_DOUBLE_EQ(g.expansionItemWidth(0, std::nullopt), 30);
    // One seat of eight on layer 1, carried out to the fan band: 45 × 147 / 208.4.
    EXPECT_NEAR(g.expansionItemWidth(2, DuziFanOrigin{1, 8, 0}), 45 * 147 / g.expansionIconRadius(), 1e-12);
    // Reference slots stand in for a missing origin.
    auto referenced = g;
    referenced.expansionReferenceSlots = 8;
    EXPECT_DOUBLE_EQ(referenced.expansionItemWidth(2, std::nullopt), g.expansionItemWidth(2, DuziFanOrigin{1, 8, 0}));
    // Three items of 30 about 90 degrees have their centres at 60, 90 and 120.
    EXPECT_DOUBLE_EQ(g.expansionAngle(0, 3, 90, std::nullopt), 60);
    EXPECT_DOUBLE_EQ(g.expansionAngle(2, 3, 90, std::nullopt), 120);
}

TEST(DuziGeometry, FanAcrossTwelveOClockHitsByItsOwnWidth)
{
    // Five items centred at 350°; a pointer at 10° is δ = 20 past the centre: item floor(2.5 + 20/w) = 3.
    const auto g = classic(1);
    const std::vector<int> counts{8};
    const DuziGeometry::OpenFan fan{350, 5};
    const std::optional<DuziFanOrigin> origins[] = {std::nullopt, DuziFanOrigin{0, 8, 7}, DuziFanOrigin{0, 12, 11},
                                                    DuziFanOrigin{0, 2, 1}};
    // Item 3 comes out only for widths above 13.3 and up to 40, as 20 / w must be at least 0.5 and
    // below 1.5. So this also limits the width for the origin with two seats, where one seat spans
    // 180 degrees.
    for (const auto& origin : origins) {
        const double w = g.expansionItemWidth(5, origin);
        ASSERT_GE(w, 17);
        EXPECT_EQ(g.slot(at(10, g.fanReachStart() + 20), counts, fan, origin), fanItem(3)) << w;
        EXPECT_EQ(g.slot(at(10, 5000), counts, fan, origin), fanItem(3)) << "no outer limit";
    }
    // Edges of the fan and what lies beside it.
    const double half = 2.5 * 30;
    // Both edges belong to the fan. At the far one 2.5 + 75 / 30 = 5 is one past the last item and
    // is held to 4.
    EXPECT_EQ(g.slot(at(350 - half, 130), counts, fan), fanItem(0));
    EXPECT_EQ(g.slot(at(350 + half, 130), counts, fan), fanItem(4));
    EXPECT_EQ(g.slot(at(350 + half + 1, 114), counts, fan), seat(0, 1)) << "within the radius: the ring's seat";
    EXPECT_EQ(g.slot(at(350 + half + 1, 130), counts, fan), std::nullopt) << "outside the ring and the fan";
    EXPECT_EQ(g.slot(at(350, 100), counts, fan), seat(0, 0)) << "below the reach start";
    EXPECT_EQ(g.slot(at(350, 130), counts, DuziGeometry::OpenFan{350, 0}), std::nullopt) << "an empty fan is ignored";
}

TEST(DuziGeometry, FanFromAnInnerLayerBridgesOverTheOuterLayer)
{
    const auto g = classic(2);
    const std::vector<int> counts{8, 8};
    const DuziFanOrigin origin{0, 8, 2}; // the seat at 90°
    const DuziGeometry::OpenFan fan{90, 3};
    // Over layer 1 within 0.8 of the parent seat's half span (18°): fan items.
    EXPECT_EQ(g.slot(at(90, 150), counts, fan, origin), fanItem(1));
    // The bridge covers 0.8 x 22.5 = 18 degrees to either side of the parent seat, and inside it
    // the fan wins over layer 1's seat. At 17.9 the item is 1.5 + 17.9 / 17.7, rounded down to 2;
    // at 18.1 the ring answers again.
    EXPECT_EQ(g.slot(at(90 + 17.9, 150), counts, fan, origin), fanItem(2)); // w = 45 × 82 / 208.4 ≈ 17.7
    EXPECT_EQ(g.slot(at(90 - 17.9, 150), counts, fan, origin), fanItem(0));
    EXPECT_EQ(g.slot(at(90 + 18.1, 150), counts, fan, origin), seat(1, 2)) << "outside the bridge";
    EXPECT_EQ(g.slot(at(90, 112), counts, fan, origin), seat(0, 2)) << "the start radius itself is not bridged";
    // From the outer layer there is no bridge.
    EXPECT_EQ(g.slot(at(90, 150), counts, fan, DuziFanOrigin{1, 8, 2}), seat(1, 2));
    // A narrow fan keeps the bridge inside its own items.
    const DuziGeometry::OpenFan one{90, 1};
    // The one item is about 17.7 wide, so 17 degrees lies past its edge at 8.9 but within the
    // bridge's 18. The sum 0.5 + 17 / 17.7 would give item 1 and is held to 0.
    EXPECT_EQ(g.slot(at(90 + 17, 150), counts, one, origin), fanItem(0));
}

TEST(DuziGeometry, StaggeredBridgeStartsBeyondTheSeat)
{
    const auto g = classic(2, DuziThemeKind::obsidian);
    const std::vector<int> counts{8, 8};
    const DuziFanOrigin origin{0, 8, 0};
    const double start = g.iconRadius(0) + 0.34 * 60 + 2; // 104.4
    ASSERT_LT(start, g.fanReachStart());
    // With two items the centre is the line between them and goes to item 1. Just below the start
    // the point is already past the layers' border at 100, so layer 1 answers.
    EXPECT_EQ(g.slot(at(0, start + 0.1), counts, DuziGeometry::OpenFan{0, 2}, origin), fanItem(1));
    EXPECT_EQ(g.slot(at(0, start - 0.1), counts, DuziGeometry::OpenFan{0, 2}, origin), seat(1, 0));
}

TEST(DuziGeometry, DerivedHelpersForDesigns)
{
    const auto g = classic(2, DuziThemeKind::obsidian);
    // A count of 0 is taken as 1; the share of the full circle, about 165, is then cut to the cap
    // of 20.4. With 12 seats the share is about 13.7 and stands.
    EXPECT_DOUBLE_EQ(g.satelliteRadius(0), std::min(2 * M_PI * 82 * 0.32, 0.68 * 30));
    EXPECT_NEAR(g.satelliteRadius(12), (2 * M_PI / 12) * 82 * 0.32, 1e-12);
    const auto radii = g.obsidianGuideRadii(12);
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_DOUBLE_EQ(radii[0], 82);
    EXPECT_DOUBLE_EQ(radii[1], 82 - g.satelliteRadius(12));
    EXPECT_DOUBLE_EQ(radii[2], 118);
    // No counts, or a last count of 0, leave a single tick at 0. With 8 and 4 it is the 4 that
    // decides, giving steps of 90 degrees.
    EXPECT_EQ(DuziGeometry::dialTickAngles(std::vector<int>{}), std::vector<double>{0});
    EXPECT_EQ(DuziGeometry::dialTickAngles(std::vector<int>{8, 0}), std::vector<double>{0});
    EXPECT_EQ(DuziGeometry::dialTickAngles(std::vector<int>{8, 4}), (std::vector<double>{0, 90, 180, 270}));
    EXPECT_DOUBLE_EQ(classic(1).pointerGlowRadius(2, 2), 2 * (0.62 * 60 + 52)) << "spread is not held here";
    EXPECT_DOUBLE_EQ(classic(1).pointerGlowRadius(9, 0), 2.5 * 0.62 * 60);
    const auto p = classic(1).iconOffset(0, 2, 8);
    EXPECT_NEAR(p.x, 82, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_DOUBLE_EQ(DuziGeometry::degrees({0, -1}), 0);
    EXPECT_DOUBLE_EQ(DuziGeometry::degrees({1, 0}), 90);
    EXPECT_DOUBLE_EQ(DuziGeometry::degrees({0, 1}), 180);
    EXPECT_DOUBLE_EQ(DuziGeometry::degrees({-1, 0}), 270);
}

TEST(DuziGeometry, RingPointFromGlobalPointerFlipsY)
{
    // Screen y runs up and ring y down, so y is subtracted the other way round: 100 - 90 = 10,
    // while x is 110 - 100 = 10.
    const DuziPoint q = DuziPoint::ringOffset({110, 90}, {100, 100});
    EXPECT_EQ(q, (DuziPoint{10, 10})); // below the centre on screen = y down in the ring
}

TEST(DuziGeometry, FromTheConfigurationAndItsCacheKey)
{
    DuziConfiguration config;
    config.scale = 1.5;
    config.appearance.theme = DuziThemeKind::console;
    config.appearance.centreSize = 1;
    config.appearance.groupGap = 2;
    const DuziGeometry g(2, config, 8);
    EXPECT_DOUBLE_EQ(g.scale, 1.5);
    EXPECT_DOUBLE_EQ(g.centerRadius, 46 * 1.5 + 6 * 1.5);
    EXPECT_EQ(g.expansionReferenceSlots, 8);
    EXPECT_DOUBLE_EQ(g.expansionGap, 0) << "console ignores the group gap";

    DuziAppearance own = config.appearance;
    own.theme = DuziThemeKind::halo;
    // The key takes the theme from the appearance passed in, so the console theme still set in
    // config does not make hubFillsGap true. The hub size comes from config instead, which is why
    // changing own.centreSize below leaves the key equal.
    const DuziGeometry::CacheKey key(2, config, own, 8, {8, 8});
    EXPECT_EQ(key.theme, DuziThemeKind::halo);
    EXPECT_FALSE(key.hubFillsGap);
    EXPECT_EQ(key, DuziGeometry::CacheKey(2, config, own, 8, {8, 8}));
    EXPECT_NE(key, DuziGeometry::CacheKey(2, config, own, 8, {8, 9}));
    EXPECT_NE(key, DuziGeometry::CacheKey(2, config, own, 6, {8, 8}));
    own.centreSize = 1.3;
    EXPECT_EQ(key, DuziGeometry::CacheKey(2, config, own, 8, {8, 8})) << "the hub keeps the global size";
    own.pointerLight = 0.0005;
    EXPECT_EQ(key, DuziGeometry::CacheKey(2, config, own, 8, {8, 8})) << "a light this dim is off";
    own.pointerLight = 0.5;
    EXPECT_NE(key, DuziGeometry::CacheKey(2, config, own, 8, {8, 8}));

    // A damaged number still gives a key equal to itself, so the cache holds.
    config.scale = std::numeric_limits<double>::quiet_NaN();
    // NaN is not equal to itself, so a key that kept the raw number would match no stored key, not
    // even one built from the same input.
    own.glowSize = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DuziGeometry::CacheKey(1, config, own, 0, {8}), DuziGeometry::CacheKey(1, config, own, 0, {8}));
    EXPECT_TRUE(std::isfinite(DuziGeometry(1, config).frameSize()));
}
