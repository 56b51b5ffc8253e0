#pragma once
// A ring panel wired to fakes: one 1920×1080 display, the pointer at its centre, a root ring "Main"
// with four seats on layer 0 (seat 2 a group slot opening "Sub", three items) and six on layer 1, and
// motion off unless a test turns it on, so a close tears the windows down at once.

#include "PanelFakes.h"

#include "platform/fake/FakePointerWarp.h"

#include "duzi/panel/DuziPanelController.h"
#include "model/DuziConfiguration.h"

#include <gtest/gtest.h>

namespace vorn::test {

inline DuziAction appSlot(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

// The fake pointer, counting its reads, and able to wake a resting sampler when a test allows it
// (off by default: a display that cannot tell, so the sampler never rests).
class WakingPointer final : public PointerQuery {
public:
    explicit WakingPointer(FakePointerQuery& pointer) : pointer_(pointer) {}
    std::optional<PointerState> pointerState() override
    {
        ++reads;
        return pointer_.pointerState();
    }
    bool wakeOnNextActivity(std::function<void()> wake) override
    {
        if (!wakes) return false;
        wake_ = std::move(wake);
        return true;
    }
    void stopWaking() override { wake_ = nullptr; }
    bool waiting() const { return static_cast<bool>(wake_); }
    // The display reports a move or a key let go.
    void activity()
    {
        if (!wake_) return;
        auto wake = std::move(wake_);
        wake_ = nullptr;
        wake();
    }

    bool wakes = false;
    int reads = 0;

private:
    FakePointerQuery& pointer_;
    std::function<void()> wake_;
};

class PanelFixture : public ::testing::Test {
protected:
    PanelFixture()
    {
        DuziGroup sub;
        sub.id = Uuid::random();
        sub.name = "Sub";
        sub.layers.push_back(DuziLayer{{appSlot("x"), appSlot("y"), appSlot("z")}});
        main.id = Uuid::random();
        main.name = "Main";
        DuziAction group = DuziAction::empty();
        group.kind = DuziActionKind::group;
        group.groupID = sub.id;
        main.layers.push_back(DuziLayer{{appSlot("a"), appSlot("b"), group, appSlot("d")}});
        main.layers.push_back(DuziLayer{{appSlot("e"), appSlot("f"), appSlot("g"), appSlot("h"), appSlot("i"), appSlot("j")}});
        other.id = Uuid::random();
        other.name = "Other";
        other.layers.push_back(DuziLayer{{appSlot("o1"), appSlot("o2")}});
        config.groups = {main, sub, other};
        config.motion.enabled = false;
        pointer.state = PointerState{960, 540, 0, 0, 0};
    }

    DuziPanelController& panel()
    {
        if (!controller)
            controller = std::make_unique<DuziPanelController>(
                DuziPanelServices{host, host, clock, space, windows, keyboard, haptics},
                [this](const DuziAction& action) { activated.push_back(action.title); });
        return *controller;
    }

    void present(DuziTriggerKind trigger, const DuziGroup* ring = nullptr)
    {
        panel().presentDuzi(ring ? *ring : main, config, std::move(trigger), std::nullopt);
    }

    // Moves the pointer to a point given in ring coordinates (y down) of the shown ring.
    void pointAt(DuziPoint ring)
    {
        const DuziPoint centre = panel().duziCentre();
        pointer.state->x = static_cast<int>(std::lround(centre.x + ring.x));
        pointer.state->y = static_cast<int>(std::lround(1080 - centre.y + ring.y));
    }
    void pointAtSeat(int layer, int slot)
    {
        const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
        pointAt(geometry.iconOffset(layer, slot, static_cast<int>(main.layers[static_cast<std::size_t>(layer)].slots.size())));
    }
    void run(double seconds) { clock.loop.advance(seconds); }
    void sample() { run(DuziPanelController::sampleInterval); }

    std::string lastClosedReason() const
    {
        const auto closed = host.matching("info DUZI CLOSED");
        if (closed.empty()) return {};
        const auto& line = closed.back();
        const auto start = line.find('"') + 1;
        return line.substr(start, line.find('"', start) - start);
    }

    DuziGroup main, other;
    DuziConfiguration config;
    RecordingHost host;
    StallingScheduler clock;
    FakeScreens screens;
    FakePointerQuery pointer;
    FakePointerWarp warp{pointer};
    WakingPointer waking{pointer};
    DuziScreenSpace space{screens, waking, &warp};
    FakePanelWindows windows;
    FakeKeyboardGrab keyboard;
    RecordingHaptics haptics;
    std::vector<std::string> activated;
    std::unique_ptr<DuziPanelController> controller;
};

} // namespace vorn::test
