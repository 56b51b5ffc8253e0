/*
 * Tests a search that waits for the user to press one mouse button and reports what it was. Two
 * readers can deliver the press: the standard one, fed by the button tap, and the device one, fed
 * by HID reports. A search ends with a single outcome, from a press, a time-out or a lack of
 * access, or is silenced by a cancel or a restart. The rig keeps the handlers that the finder
 * registers, so tests call them directly and move a fake clock.
 */
#include "input/DuziRatchetFinder.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

// The wiring captures this rig's address, so a rig must not be moved or copied to another place.
struct RatchetRig {
    FakeScheduler clock;
    DuziRatchetReaders readers{true, true};
    bool logitech = false;
    bool mouse = true;
    std::function<void(std::int64_t)> standardReader;
    std::function<void(const DuziHIDSignature&)> deviceReader;
    int standardCancels = 0;
    int deviceCancels = 0;
    std::vector<std::string> lines;
    std::vector<DuziRatchetOutcome> outcomes;
    // Declared last, so it is destroyed first, while the state its callbacks write to still
    // exists.
    std::unique_ptr<DuziRatchetFinder> finder;

    RatchetRig()
    {
        DuziRatchetFinder::Wiring w;
        // Read through the rig when the finder asks, so a test can change the flags after
        // construction but before start().
        w.readers = [this] { return readers; };
        w.logitechPresent = [this] { return logitech; };
        w.mousePresent = [this] { return mouse; };
        w.startStandard = [this](auto h) { standardReader = std::move(h); };
        w.cancelStandard = [this] { ++standardCancels; standardReader = nullptr; };
        w.startDevice = [this](auto h) { deviceReader = std::move(h); };
        w.cancelDevice = [this] { ++deviceCancels; deviceReader = nullptr; };
        // The wiring offers no way to withdraw scheduled work, so timers of an ended search still
        // fire and the finder has to ignore them.
        w.schedule = [this](double s, std::function<void()> work) { clock.postAfter(s, std::move(work)); };
        w.log = [this](const std::string& l) { lines.push_back(l); };
        finder = std::make_unique<DuziRatchetFinder>(std::move(w));
    }
    void start(double seconds = 12)
    {
        finder->start([this](const DuziRatchetOutcome& o) { outcomes.push_back(o); }, seconds);
    }
    // Readers are one-shot: keep a copy, the finder clears them when it ends.
    void pressStandard(std::int64_t b) { if (auto r = standardReader) r(b); }
    void pressDevice(DuziHIDSignature s) { if (auto r = deviceReader) r(s); }
};

TEST(DuziRatchetFinder, TheTapWinsOverTheDeviceReportOfTheSameButton)
{
    RatchetRig rig;
    rig.start();
    auto device = rig.deviceReader;
    // Usage 4 on the button page is button 3, since usages count from 1, so it is the same button
    // that the tap reports next.
    device({9, 4, "Trail"});        // seen by both readers: waits 0.3 s
    rig.pressStandard(3);
    EXPECT_EQ(rig.outcomes, std::vector<DuziRatchetOutcome>{DuziRatchetOutcome::standard(3)});
    // First the held-back device report comes due, then the 12 s time limit passes; neither may
    // add a second outcome.
    rig.clock.advance(0.3);
    rig.clock.advance(20);
    EXPECT_EQ(rig.outcomes.size(), 1u); // the late device report and the time-out are ignored
    EXPECT_EQ(rig.lines.front(),
              "ratchet-search: start accessibility=true inputMonitoring=true logitechPresent=false mousePresent=true");
    EXPECT_EQ(rig.lines.back(), "ratchet-search: ended recognised standard button 3");
}

TEST(DuziRatchetFinder, DeviceReportsGiveTheirOutcome)
{
    struct Case {
        DuziRatchetReaders readers;
        DuziHIDSignature pressed;
        double wait; // before the outcome arrives
        DuziRatchetOutcome outcome;
    };
    // Only an ordinary button can also arrive through the tap, so only page 9 waits, and only
    // while the tap is available. Controls on other pages are reported at once. Usage 1 maps to
    // the left button, 0, and usage 40 to 39, past the limit of 31; neither can be bound.
    const Case cases[] = {
        {{true, true}, {12, 0xE9, "Trail"}, 0, DuziRatchetOutcome::hid({12, 0xE9, "Trail"})},
        {{true, true}, {0xFF43, 0xC4, "Trail"}, 0, DuziRatchetOutcome::hid({0xFF43, 0xC4, "Trail"})},
        {{true, true}, {9, 4, "Trail"}, 0.3, DuziRatchetOutcome::standard(3)},
        {{false, true}, {9, 4, "Trail"}, 0, DuziRatchetOutcome::standard(3)}, // no tap: no wait
        {{false, true}, {9, 1, "Trail"}, 0, DuziRatchetOutcome::notBindable(0)},
        {{false, true}, {9, 40, "Trail"}, 0, DuziRatchetOutcome::notBindable(39)},
    };
    for (const auto& c : cases) {
        RatchetRig rig;
        rig.readers = c.readers;
        rig.start();
        rig.pressDevice(c.pressed);
        if (c.wait > 0) {
            // Nothing may be reported before the wait is over, since the tap could still deliver
            // the same press.
            EXPECT_TRUE(rig.outcomes.empty());
            rig.clock.advance(c.wait);
        }
        EXPECT_EQ(rig.outcomes, std::vector<DuziRatchetOutcome>{c.outcome}) << c.pressed.usage;
    }
}

TEST(DuziRatchetFinder, TimeOutTextsAndBlocked)
{
    struct Case {
        DuziRatchetReaders readers;
        bool logitech;
        bool mouse;
        const char* start;
    };
    // The first case has Logitech present but no mouse, and the missing mouse decides the text. A
    // missing reader gives the hint for the access it lacks; with both readers available, the
    // presence of Logitech picks between the last two texts.
    const Case cases[] = {
        {{true, true}, true, false, "No mouse is connected."},
        {{false, true}, false, true, "Nothing came as an extra control. Allow input control"},
        {{true, false}, false, true, "Nothing came as a mouse button. Allow device access"},
        {{true, true}, true, true, "No press arrived in time. Quit other mouse tools"},
        {{true, true}, false, true, "No press arrived in time. Press right after clicking"},
    };
    for (const auto& c : cases) {
        RatchetRig rig;
        rig.readers = c.readers;
        rig.logitech = c.logitech;
        rig.mouse = c.mouse;
        rig.start(30);
        rig.clock.advance(29.9);
        EXPECT_TRUE(rig.outcomes.empty());
        rig.clock.advance(0.1);
        ASSERT_EQ(rig.outcomes.size(), 1u);
        EXPECT_EQ(rig.outcomes[0].kind, DuziRatchetOutcome::Kind::notExposed);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and leaves the rest of the text free.
        EXPECT_EQ(rig.outcomes[0].text.rfind(c.start, 0), 0u) << rig.outcomes[0].text;
        EXPECT_EQ(rig.lines.back(), "ratchet-search: ended timed out, nothing received");
    }

    RatchetRig blocked;
    blocked.readers = {false, false};
    blocked.logitech = true;
    blocked.start();
    // The outcome is there without moving the clock: with neither reader available the search ends
    // inside start().
    ASSERT_EQ(blocked.outcomes.size(), 1u);
    EXPECT_EQ(blocked.outcomes[0].kind, DuziRatchetOutcome::Kind::blocked);
    EXPECT_FALSE(blocked.standardReader || blocked.deviceReader);
    // The rig reports Logitech as present, yet a blocked search logs false for it; the mouse flag
    // still comes through as true.
    EXPECT_EQ(blocked.lines.front(),
              "ratchet-search: start accessibility=false inputMonitoring=false logitechPresent=false mousePresent=true");
}

TEST(DuziRatchetFinder, CancelAndRestartSilenceTheEarlierSearch)
{
    RatchetRig rig;
    rig.start(5);
    // Copied because cancelling clears the rig's handler; the copy plays a reader that delivers a
    // press too late.
    auto oldStandard = rig.standardReader;
    rig.finder->cancel();
    EXPECT_EQ(rig.lines.back(), "ratchet-search: cancelled");
    EXPECT_EQ(rig.standardCancels, 1);
    oldStandard(3);
    // Goes past the 5 s limit of the cancelled search, whose time-out must stay silent too.
    rig.clock.advance(10);
    EXPECT_TRUE(rig.outcomes.empty());

    // Three searches start in a row without a cancel. The first and third write to the same list,
    // so its single entry below shows that only the newest one answered.
    rig.start(5);
    std::vector<DuziRatchetOutcome> first;
    rig.finder->start([&](const DuziRatchetOutcome& o) { first.push_back(o); }, 5);
    rig.start(5); // replaces the search that `first` waits for
    rig.pressStandard(4);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(rig.outcomes, std::vector<DuziRatchetOutcome>{DuziRatchetOutcome::standard(4)});
}

TEST(DuziRatchetFinder, AFinderGoneMidSearchIgnoresItsReaders)
{
    RatchetRig rig;
    rig.start();
    auto reader = rig.standardReader;
    rig.finder.reset();
    // The handler outlives the finder and must notice that it is gone instead of using it; the
    // pending time-out has to do the same.
    reader(3);
    rig.clock.advance(20);
    EXPECT_TRUE(rig.outcomes.empty());
}

TEST(DuziRatchetOutcome, ButtonLabels)
{
    using L = DuziRatchetOutcome::Label;
    // A result equal to the first argument gives no name and 0. A different button gives its name
    // with 1, or with 2 once the second argument falls from 5 to 1.
    EXPECT_EQ(DuziRatchetOutcome::standard(3).buttonLabel(3, 5), (L{std::nullopt, 0}));
    EXPECT_EQ(DuziRatchetOutcome::standard(4).buttonLabel(3, 5), (L{"Forward button", 1}));
    EXPECT_EQ(DuziRatchetOutcome::standard(4).buttonLabel(3, 1), (L{"Forward button", 2}));
    // The label comes from the control, not from the product name "x".
    EXPECT_EQ(DuziRatchetOutcome::hid({0xFF43, 0xC4, "x"}).buttonLabel(3, 5), (L{"Wheel mode button", 1}));
    EXPECT_EQ(DuziRatchetOutcome::notBindable(0).buttonLabel(3, 5), (L{"Left button", 1}));
    EXPECT_EQ(DuziRatchetOutcome::notBindable(39).buttonLabel(3, 5), (L{"Button 40", 1}));
    // Outcomes without a button have no name to show and give 2, even with 5 as the second
    // argument.
    EXPECT_EQ(DuziRatchetOutcome::blocked("x").buttonLabel(3, 5), (L{std::nullopt, 2}));
    EXPECT_EQ(DuziRatchetOutcome::notExposed("x").buttonLabel(3, 5), (L{std::nullopt, 2}));
}

} // namespace
} // namespace vorn
