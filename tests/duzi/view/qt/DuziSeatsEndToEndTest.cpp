// Every design's seats in the ring panel on a real X server, drawn with the designs' kit: the ring that
// Ctrl+Alt+Q opens, kept as seats-<design>.png, and again with the pointer on its first seat
// (seats-<design>-hover.png). Hovering the first seat changes it across its outline and leaves the
// third seat as it was.
#include "EndToEndRequirement.h"
#include "PanelTestDriver.h"
#include "QtOnXvfb.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "model/DuziCaseNames.h"
#include "model/DuziGroup.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#undef slots

#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;


namespace {

// One X server and one application per test process: Qt cannot move to another display.
QtOnXvfb& seatsWorld()
{
    static QtOnXvfb world({.name = "seats-e2e", .keepToExit = true});
    return world;
}

struct SeatCase {
    DuziThemeKind design;
    DuziPalette palette;
    DuziHoverLook look;
    // Whether the seat's own code draws this hover look (the others are ornaments of the designs'
    // kit that it does not draw yet).
    bool hoverDrawn;
};

// Named in the list of cases (and so in the suite's entry names) by its values: GoogleTest would print
// the bytes, padding and all, which differ from build to build.
void PrintTo(const SeatCase& c, std::ostream* out)
{
    *out << duziCaseName(c.design) << ' ' << duziCaseName(c.palette) << ' ' << duziCaseName(c.look)
         << (c.hoverDrawn ? " drawn" : "");
}

class SeatsEndToEnd : public ::testing::TestWithParam<SeatCase>, protected PanelTestDriver {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(seatsWorld().ready, seatsWorld().failure);
        openClient(seatsWorld().server.displayName());
        DuziConfiguration config = sixAppRing();
        config.appearance = DuziAppearance::standard(GetParam().design);
        config.appearance.palette = GetParam().palette;
        config.appearance.hoverLook = GetParam().look;
        // The designs' kit draws the ring.
        ASSERT_NO_FATAL_FAILURE(
            openHost(seatsWorld().server.displayName(), config, (seatsWorld().home / "state" / "seats-host.log").string(), &kit));
    }
    void TearDown() override { closeAll(); }
    // Points across a seat's outline: near its inner and outer edges and its two sides, and its middle.
    std::vector<std::pair<int, int>> across(int slot) const
    {
        const DuziGroup& ring = host->config().groups.front();
        const DuziGeometry g = DuziPanelController::panelGeometry(ring, host->config());
        const int count = static_cast<int>(ring.layers[0].slots.size());
        const DuziPolar polar = g.seatPolar(0, slot, count, false);
        const bool dot = GetParam().design == DuziThemeKind::obsidian || GetParam().design == DuziThemeKind::solaris;
        const double reach = dot ? 0.55 * g.satelliteRadius(count) : 0.36 * g.layerThickness;
        const double turn = dot ? reach / std::max(polar.radius, 1.0) * 180 / std::numbers::pi : 0.32 * 360.0 / count;
        std::vector<std::pair<int, int>> points;
        for (const auto& [da, dr] : std::vector<std::pair<double, double>>{{0, 0}, {0, -reach}, {0, reach}, {-turn, 0}, {turn, 0}}) {
            const DuziPoint p = DuziGeometry::point({polar.degrees + da, polar.radius + dr});
            points.emplace_back(static_cast<int>(std::lround(512 + p.x)), static_cast<int>(std::lround(384 + p.y)));
        }
        return points;
    }

    DuziDesignKit kit; // outlives the host, which closeAll ends first
};

TEST_P(SeatsEndToEnd, TheRingShowsItsDesignsSeatsAndAHoveredSeatLightsUp)
{
    const std::string name(duziCaseName(GetParam().design));
    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    key(XK_q, true);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.isShowingRing(); }, 3000));
    pumpFor(900); // arrived and settled
    const QImage rest = screenshot();
    keepPicture(rest, "seats-" + name + ".png");
    EXPECT_NE(rest.pixel(512, 384) & 0xFFFFFFu, 0u) << "the hub is drawn";
    const auto first = across(0);
    const auto third = across(2);
    int painted = 0;
    for (const auto& [x, y] : first) painted += (rest.pixel(x, y) & 0xFFFFFFu) != 0;
    EXPECT_GE(painted, 3) << "the first seat is drawn";

    client->warpPointer(first[0].first, first[0].second);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session() && host->panel.session()->hovered() == DuziSlotIndex{0, 0}; }, 3000));
    pumpFor(800); // the hover looks have settled
    const QImage hovered = screenshot();
    keepPicture(hovered, "seats-" + name + "-hover.png");
    // Solaris moons travel their orbits, so the third moon is not where it was, and the console hub's
    // halo pulses out under the seats all the time; the other rings' third seat stays as it was.
    if (GetParam().design != DuziThemeKind::solaris && GetParam().design != DuziThemeKind::console)
        for (const auto& [x, y] : third) EXPECT_LE(distance(rest.pixel(x, y), hovered.pixel(x, y)), 6) << "the third seat stays as it was";
    int changed = 0;
    int changedAwayFromCentre = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const bool moved = distance(rest.pixel(first[i].first, first[i].second), hovered.pixel(first[i].first, first[i].second)) > 12;
        changed += moved;
        if (i > 0) changedAwayFromCentre += moved;
    }
    if (GetParam().hoverDrawn) {
        EXPECT_GE(changed, 3) << "the hovered seat lights up";
        EXPECT_GE(changedAwayFromCentre, 2) << "across its outline, not only at its centre";
    }
    key(XK_q, false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
    pumpUntil([&] { return !host->panel.isShowingRing(); }, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDesign, SeatsEndToEnd,
    ::testing::Values(SeatCase{DuziThemeKind::original, DuziPalette::dark, DuziHoverLook::glow, true},
                      SeatCase{DuziThemeKind::chrome, DuziPalette::dark, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::obsidian, DuziPalette::dark, DuziHoverLook::glow, true},
                      SeatCase{DuziThemeKind::ceramic, DuziPalette::light, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::halo, DuziPalette::light, DuziHoverLook::gem, true},
                      SeatCase{DuziThemeKind::console, DuziPalette::dark, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::dial, DuziPalette::light, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::solaris, DuziPalette::dark, DuziHoverLook::glow, false}),
    [](const ::testing::TestParamInfo<SeatCase>& info) { return std::string(duziCaseName(info.param.design)); });

} // namespace
