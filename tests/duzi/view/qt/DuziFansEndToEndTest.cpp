// A group seat's fan in the ring panel on a real X server, drawn with the designs' kit: the ring that
// Ctrl+Alt+Q opens holds a group seat whose ring has three apps. Resting on it opens its fan (kept as
// fans-open.png) where the screen was empty; moving back onto the ring folds it; releasing the
// shortcut over a fan item runs that item's slot.
#include "EndToEndRequirement.h"
#include "PanelTestDriver.h"
#include "QtOnXvfb.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "model/DuziGroup.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#undef slots

#include "X11TestSupport.h"
#include <X11/keysym.h>

#include <cmath>

using namespace vorn;
using namespace vorn::test;

namespace {

QtOnXvfb& fansWorld()
{
    static QtOnXvfb world({"fans-e2e"});
    return world;
}

DuziAction appNamed(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

class FansEndToEnd : public ::testing::Test, protected PanelTestDriver {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(fansWorld().ready, fansWorld().failure);
        openClient(fansWorld().server.displayName());
        DuziConfiguration config = sixAppRing();
        DuziGroup inner;
        inner.id = Uuid::random();
        inner.name = "Tools";
        inner.layers.push_back(DuziLayer{{appNamed("Editor"), appNamed("Viewer"), appNamed("Player")}});
        auto& group = config.groups.front().layers[0].slots[2];
        group = DuziAction::empty();
        group.kind = DuziActionKind::group;
        group.groupID = inner.id;
        group.title = "Tools";
        config.groups.push_back(inner);
        config.appearance = DuziAppearance::standard(DuziThemeKind::original);
        ASSERT_NO_FATAL_FAILURE(
            openHost(fansWorld().server.displayName(), config, (fansWorld().home / "state" / "fans-host.log").string(), &kit));
    }
    void TearDown() override { closeAll(); }

    // The screen point of fan item `item` of the group seat 2.
    std::pair<int, int> item(int index) const
    {
        const DuziGroup& ring = host->config().groups.front();
        const DuziGeometry g = DuziPanelController::panelGeometry(ring, host->config());
        const double centre = g.seatPolar(0, 2, 6, false).degrees;
        const DuziPoint p = DuziGeometry::point(g.fanPolar(index, 3, centre, DuziFanOrigin{0, 6, 2}));
        return {static_cast<int>(std::lround(512 + p.x)), static_cast<int>(std::lround(384 + p.y))};
    }
    bool fanOpen() { return host->panel.session() && host->panel.session()->expansion().has_value(); }

    DuziDesignKit kit;
};

TEST_F(FansEndToEnd, RestingOnAGroupSeatOpensItsFanAndAnItemCanBeChosen)
{
    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    key(XK_q, true);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.isShowingRing(); }, 3000));
    pumpFor(700);
    const QImage closed = screenshot();

    const auto [gx, gy] = seat(2);
    client->warpPointer(gx, gy);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return fanOpen(); }, 3000)) << "resting on the group seat opens its fan";
    pumpFor(700); // the items have arrived
    const QImage open = screenshot();
    keepPicture(open, "fans-open.png");
    int changed = 0;
    for (int i = 0; i < 3; ++i) {
        const auto [x, y] = item(i);
        changed += distance(closed.pixel(x, y), open.pixel(x, y)) > 24;
    }
    EXPECT_EQ(changed, 3) << "every item of the fan is drawn where the screen was empty";

    // Back onto the ring: the fan folds and its region is empty again.
    const auto [sx, sy] = seat(0);
    client->warpPointer(sx, sy);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return !fanOpen(); }, 3000)) << "moving back onto the ring folds the fan";
    pumpFor(600);
    const QImage folded = screenshot();
    for (int i = 0; i < 3; ++i) {
        const auto [x, y] = item(i);
        EXPECT_LE(distance(closed.pixel(x, y), folded.pixel(x, y)), 12) << "item " << i << " has gone";
    }

    // Open it again, move onto the middle item and release the shortcut there: that slot runs.
    client->warpPointer(gx, gy);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return fanOpen(); }, 3000));
    const auto [ix, iy] = item(1);
    client->warpPointer(ix, iy);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session() && host->panel.session()->hovered() == DuziSlotIndex::expansion(1); }, 3000));
    pumpFor(200);
    key(XK_q, false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
    ASSERT_TRUE(pumpUntil([&] { return !host->activated.empty(); }, 3000));
    EXPECT_EQ(host->activated, std::vector<std::string>{"Viewer"});
    pumpUntil([&] { return !host->panel.isShowingRing(); }, 2000);
}

} // namespace
