// The settings preview's ring view in a window on a real X server, edited with a real pointer
// (xdotool): dragging seat 0 onto seat 2 swaps them once the drop has settled, dragging a seat out of
// the ring removes it, and resting a dragged slot on a group seat opens its fan (kept, mid-drag, as
// preview-drag.png). The callbacks record what they are told and apply the model's own swaps.
#include "EndToEndRequirement.h"
#include "QtOnXvfb.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziConfigurationStructure.h"
#include "platform/linux/QtScheduler.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>

#undef slots

#include "X11TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace vorn;
using namespace vorn::test;

namespace {

QtOnXvfb& editingWorld()
{
    static QtOnXvfb world({"preview-editing-e2e"});
    return world;
}

DuziAction editingApp(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

std::string name(DuziSlotIndex s) { return std::to_string(s.layer) + "." + std::to_string(s.slot); }

class PreviewEditingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(editingWorld().ready, editingWorld().failure);
        client = std::make_unique<TestClient>(editingWorld().server.displayName());
        DuziGroup inner;
        inner.id = Uuid::random();
        inner.name = "Tools";
        inner.layers.push_back(DuziLayer{{editingApp("Editor"), editingApp("Viewer"), editingApp("Player")}});
        ring.id = Uuid::random();
        ring.name = "Main";
        ring.layers.push_back(DuziLayer{{editingApp("Files"), editingApp("Terminal"), editingApp("Browser"), editingApp("Mail"),
                                         editingApp("Music"), editingApp("Notes")}});
        auto& group = ring.layers[0].slots[3];
        group = DuziAction::empty();
        group.kind = DuziActionKind::group;
        group.groupID = inner.id;
        group.title = "Tools";
        config.groups = {ring, inner};
        config.appearance = DuziAppearance::standard(DuziThemeKind::chrome);
        // The main loop's scheduler needs the application, which the first test's set-up makes.
        scheduler = std::make_unique<QtScheduler>();
        widget = std::make_unique<DuziViewWidget>(DuziViewServices{*scheduler, kit});
        widget->setView(view());
        const double side = widget->buildFrame().tree.size.x;
        widget->setGeometry(100, 50, static_cast<int>(side), static_cast<int>(side));
        widget->show();
        ASSERT_TRUE(pumpUntil([&] { return widget->isVisible(); }, 3000));
        pumpFor(500);
    }
    void TearDown() override
    {
        widget.reset();
        client.reset();
    }
    DuziView view()
    {
        DuziView v = DuziView::preview(*group(config, ring.id), config);
        v.onMove = [this](DuziSlotIndex a, DuziSlotIndex b) {
            calls.push_back("move " + name(a) + " " + name(b));
            movedAt = std::chrono::steady_clock::now();
            swapSlots(config, a, b, ring.id);
            widget->setView(view());
        };
        v.onMoveFan = [this](Uuid, DuziSlotIndex a, DuziSlotIndex b) { calls.push_back("moveFan " + name(a) + " " + name(b)); };
        v.onRemove = [this](Uuid, DuziSlotIndex s) { calls.push_back("remove " + name(s)); };
        v.onActivate = [this](DuziSlotIndex s) { calls.push_back("activate " + name(s)); };
        return v;
    }
    // A ring seat's centre on the screen.
    std::pair<int, int> seat(int slot)
    {
        const DuziViewContext c = DuziViewContext::make(*widget->viewState().view(), widget->viewState(), widget->viewState().now());
        const DuziPoint p = DuziGeometry::point(c.geometry.seatPolar(0, slot, 6, false));
        const QPoint at = widget->mapToGlobal(QPoint(static_cast<int>(std::lround(c.centre().x + p.x)),
                                                     static_cast<int>(std::lround(c.centre().y + p.y))));
        return {at.x(), at.y()};
    }
    void pointer(const std::string& actions)
    {
        const std::string command = "DISPLAY=" + editingWorld().server.displayName() + " xdotool " + actions + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        pumpFor(60);
    }
    void moveTo(std::pair<int, int> p) { pointer("mousemove " + std::to_string(p.first) + " " + std::to_string(p.second)); }
    // Moves in small steps, as a hand does.
    void glide(std::pair<int, int> from, std::pair<int, int> to)
    {
        for (int k = 1; k <= 6; ++k)
            moveTo({from.first + (to.first - from.first) * k / 6, from.second + (to.second - from.second) * k / 6});
    }

    std::unique_ptr<QtScheduler> scheduler;
    DuziDesignKit kit;
    DuziGroup ring;
    DuziConfiguration config;
    std::vector<std::string> calls;
    std::chrono::steady_clock::time_point movedAt{};
    std::unique_ptr<TestClient> client;
    std::unique_ptr<DuziViewWidget> widget;
};

TEST_F(PreviewEditingEndToEnd, DragToSwapToRemoveAndToOpenAFan)
{
    // Seat 0 onto seat 2: one swap, after the drop has settled.
    moveTo(seat(0));
    pointer("mousedown 1");
    glide(seat(0), seat(2));
    const auto released = std::chrono::steady_clock::now();
    pointer("mouseup 1");
    ASSERT_TRUE(pumpUntil([&] { return !calls.empty(); }, 2000));
    // The swap waits for the drop to settle (0.26 s), however slowly frames come.
    EXPECT_GE(std::chrono::duration<double>(movedAt - released).count(), 0.25);
    pumpFor(300);
    EXPECT_EQ(calls, std::vector<std::string>{"move 0.0 0.2"});
    EXPECT_EQ(group(config, ring.id)->layers[0].slots[0].title, "Browser");

    // Seat 1 out of the ring: removed at once.
    calls.clear();
    const auto [x1, y1] = seat(1);
    moveTo({x1, y1});
    pointer("mousedown 1");
    glide({x1, y1}, {x1 + 400, y1});
    pointer("mouseup 1");
    ASSERT_TRUE(pumpUntil([&] { return !calls.empty(); }, 2000));
    EXPECT_EQ(calls, std::vector<std::string>{"remove 0.1"});

    // Seat 0 resting on the group seat: its fan opens while the slot is still held.
    calls.clear();
    moveTo(seat(0));
    pointer("mousedown 1");
    glide(seat(0), seat(3));
    ASSERT_TRUE(pumpUntil([&] { return widget->viewState().previewFanParent == DuziSlotIndex{0, 3}; }, 2000))
        << "the group seat's fan opens after a rest";
    pumpFor(300);
    const QImage dragging = screenshot(*client);
    keepPicture(dragging, "preview-drag.png");
    // Let go over the hub: a drop on no seat changes nothing.
    const QPoint hub = widget->mapToGlobal(QPoint(widget->width() / 2, widget->width() / 2));
    glide(seat(3), {hub.x(), hub.y()});
    pointer("mouseup 1");
    pumpFor(500);
    EXPECT_TRUE(calls.empty()) << (calls.empty() ? "" : calls.front());
    EXPECT_FALSE(widget->viewState().dragging);
}

} // namespace
