/*
 * Drives the whole driver against a simulated device on a fake clock, from attach and handshake
 * through control diversion and wheel choices to stop. Writes go from the driver through the
 * simulated nodes to the device, and its answers and events come back through the handle callbacks
 * into the driver. The tests then compare the written reports with the device's own state. Stored
 * choices and wanted controls are set before attaching where the handshake is to apply them, and
 * the clock must be advanced for it to finish. The last test feeds in random reports.
 */
#include "input/hidpp/DuziHIDPP.h"

#include "SimulatedHidppDevice.h"
#include "SimulatedHidppNodes.h"
#include "base/FakeScheduler.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <random>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Controls = std::set<std::uint16_t>;

using SimulatedNodes = testing::SimulatedHidppNodes;

// Plugs the handle in but does not attach it, so a test can store choices and set the device's
// state first. The handlers record presses and lost controls in the order they arrive.
struct HidppBed {
    FakeScheduler clock{5000};
    MemoryDefaults defaults;
    SimulatedNodes nodes;
    testing::SimulatedHidppDevice device{clock};
    DuziHIDPP driver{clock, defaults, nodes};
    std::vector<std::tuple<int, std::string, bool>> presses;
    std::vector<int> lost;
    HidHandle handle{1, 77, "MX Test", 0x046D, 0xC548};

    HidppBed()
    {
        driver.setHandlers([this](std::int64_t c, const std::string& name, bool down) { presses.emplace_back(int(c), name, down); },
                           [this](std::int64_t c, const std::string&) { lost.push_back(int(c)); });
        plug(handle);
    }
    // Routes a handle to the shared device, and the device's reports back under that handle.
    // Plugging a second handle models one device seen through two nodes. A maxOutput of 20 has
    // room for long reports, 7 only for short ones.
    void plug(const HidHandle& h, std::size_t maxOutput = 20)
    {
        nodes.nodes[h.id] = {{maxOutput, 0xFF}, &device};
        device.handles.push_back([this, h](const Bytes& report) { driver.handleInputReport(report, report[0], h); });
    }
    std::shared_ptr<DuziHIDPPLink> link() const { return driver.links().empty() ? nullptr : driver.links().front(); }
    Bytes lastParams(std::uint16_t feature, std::uint8_t function, std::size_t n) const
    {
        auto writes = device.writesTo(feature, function);
        // EXPECT does not stop the test, so the empty case must be caught again below before
        // back() is called.
        EXPECT_FALSE(writes.empty());
        return writes.empty() ? Bytes{} : Bytes(writes.back().begin() + 4, writes.back().begin() + 4 + std::ptrdiff_t(n));
    }
};

TEST(DuziHIDPP, HandshakeToReadyDivertsTheBoundControlAndTurnsItsEventsIntoPresses)
{
    HidppBed bed;
    bed.driver.setWanted({0xC3}, false);
    // Before a link is ready the driver cannot tell whether a control exists, so the state is
    // noLinkReady and not notOffered.
    EXPECT_EQ(bed.driver.controlState(0xC3), DuziControlState::noLinkReady);
    bed.driver.attach(bed.handle);
    bed.clock.advance(10);

    auto link = bed.link();
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->ready);
    EXPECT_EQ(link->featureIndex, 3);
    EXPECT_EQ(link->wheelIndex, 4);
    EXPECT_EQ(link->hiResIndex, 5);
    EXPECT_EQ(link->candidates, (Controls{0xC3, 0xC4})); // 0x52 is the middle button: never offered
    EXPECT_EQ(bed.driver.controlState(0xC3), DuziControlState::offered);
    EXPECT_EQ(bed.driver.controlState(0x52), DuziControlState::notOffered);

    // The look-ups in order: feature set, controls, ratchet, hi-res wheel; no request used id 0 or 1.
    std::vector<int> asked;
    for (const Bytes& w : bed.device.written) {
        EXPECT_GE(w[3] & 0x0F, 2);
        if (w[2] == 0 && (w[3] >> 4) == 0) {
            asked.push_back(w[4] << 8 | w[5]);
        }
    }
    // Each feature is looked up twice before its index is used, so every id appears as a pair.
    EXPECT_EQ(asked, (std::vector<int>{0x0001, 0x0001, 0x1B04, 0x1B04, 0x2110, 0x2110, 0x2121, 0x2121}));
    // The control id takes two bytes; 0x03 in the third diverts the control, and 0x02, further
    // down, gives it back.
    EXPECT_EQ(bed.lastParams(0x1B04, 3, 3), (Bytes{0x00, 0xC3, 0x03}));
    EXPECT_TRUE(bed.device.control(0xC3)->diverted);

    bed.device.hold({0xC3});
    bed.clock.advance(0.1);
    // The device reports the full set of held controls, so an empty set is the release.
    bed.device.hold({});
    bed.clock.advance(0.1);
    using P = std::tuple<int, std::string, bool>;
    EXPECT_EQ(bed.presses, (std::vector<P>{{0xC3, "MX Test", true}, {0xC3, "MX Test", false}}));

    // Unbinding while held reports the control lost and gives it back.
    bed.device.hold({0xC3});
    bed.clock.advance(0.1);
    bed.driver.setWanted({}, false);
    bed.clock.advance(1);
    EXPECT_EQ(bed.lost, (std::vector<int>{0xC3}));
    EXPECT_EQ(bed.lastParams(0x1B04, 3, 3), (Bytes{0x00, 0xC3, 0x02}));
    EXPECT_FALSE(bed.device.control(0xC3)->diverted);
}

TEST(DuziHIDPP, WheelChoicesAreAppliedAndRead)
{
    HidppBed bed;
    ASSERT_TRUE(bed.defaults.setBool(DuziHIDPP::ratchetKey, true));
    ASSERT_TRUE(bed.defaults.setBool(DuziHIDPP::smoothKey, false));
    bed.device.wheelMode = 0x07;
    bed.device.ratchetMode = 1;
    bed.driver.attach(bed.handle);
    bed.clock.advance(10);
    EXPECT_EQ(bed.lastParams(0x2110, 1, 3), (Bytes{0x02, 0x00, 0x00}));
    // Only bit 0x02 belongs to this choice: 0x07 with it cleared is 0x05, and the other bits stay
    // as the device had them.
    EXPECT_EQ(bed.lastParams(0x2121, 2, 1), (Bytes{0x05}));
    EXPECT_EQ(bed.device.wheelMode, 0x05);

    // Changed without the driver knowing. The 0x06 expected below shows that it builds the write
    // from a fresh read; from the 0x05 it last wrote, it would send 0x07.
    bed.device.wheelMode = 0x04;
    bed.driver.setSmoothScrolling(true);
    bed.clock.advance(1);
    EXPECT_EQ(bed.lastParams(0x2121, 2, 1), (Bytes{0x06}));
    EXPECT_EQ(bed.defaults.boolean(DuziHIDPP::smoothKey), true);

    std::vector<std::optional<bool>> answers;
    EXPECT_TRUE(bed.driver.requestRatchetMode([&](std::optional<bool> a) { answers.push_back(a); }));
    bed.clock.advance(1);
    // Loses one reply. The caller still gets its callback within the 3 s, but with no value.
    bed.device.dropReplies = 1;
    EXPECT_TRUE(bed.driver.requestWheelMode([&](std::optional<bool> a) { answers.push_back(a); }));
    bed.clock.advance(3);
    EXPECT_EQ(answers, (std::vector<std::optional<bool>>{true, std::nullopt}));

    ASSERT_TRUE(bed.defaults.setBool(DuziHIDPP::ratchetKey, false)); // the caller stores, then writes
    bed.driver.writeRatchet(false);
    bed.clock.advance(1);
    EXPECT_EQ(bed.device.ratchetMode, 1);

    // Without stored choices nothing is written when the features are found.
    HidppBed untouched;
    untouched.driver.attach(untouched.handle);
    untouched.clock.advance(10);
    EXPECT_TRUE(untouched.device.writesTo(0x2110, 1).empty());
    EXPECT_TRUE(untouched.device.writesTo(0x2121, 2).empty());
    // Not even the read that comes before a mode write is made.
    EXPECT_TRUE(untouched.device.writesTo(0x2121, 1).empty());
}

TEST(DuziHIDPP, AttachesOnlyLongReportLogitechNodesOneLinkPerDevice)
{
    HidppBed bed;
    // Each of these two handles fails one condition only: this one takes long reports but has
    // another vendor id, the next has the right vendor but takes only 7 bytes.
    HidHandle other{2, 78, "Other", 0x1234, 1};
    HidHandle shortOnly{3, 79, "Short", 0x046D, 1};
    bed.plug(other);
    bed.plug(shortOnly, 7);
    bed.driver.attach(other);
    bed.driver.attach(shortOnly);
    EXPECT_TRUE(bed.driver.links().empty());

    // Another id but the same 77 as the bed's handle: a second way to the same device, so it joins
    // the existing link.
    HidHandle second{4, 77, "MX Test", 0x046D, 0xC548};
    bed.plug(second);
    bed.driver.attach(bed.handle);
    bed.driver.attach(second);
    ASSERT_EQ(bed.driver.links().size(), 1u);
    bed.clock.advance(10);
    EXPECT_TRUE(bed.link()->ready);

    // The primary handle goes: writes move to the other one.
    bed.driver.deviceRemoved(bed.handle);
    // Cleared so that the front entry is the first write after the removal; the choice below is
    // there to cause one.
    bed.nodes.writtenThrough.clear();
    bed.driver.setSmoothScrolling(true);
    bed.clock.advance(1);
    ASSERT_FALSE(bed.nodes.writtenThrough.empty());
    EXPECT_EQ(bed.nodes.writtenThrough.front(), 4u);
}

TEST(DuziHIDPP, OwnDiversionsAreGivenBackAtStopAndCarriedAcrossReconnects)
{
    HidppBed bed;
    bed.device.controls[4].diverted = true; // C4 was diverted by someone else
    bed.driver.setWanted({0xC3, 0xC4}, false);
    bed.driver.attach(bed.handle);
    bed.clock.advance(10);
    // C4 was found already diverted, so it is wanted but not owed: giving it back would undo
    // someone else's choice.
    ASSERT_EQ(bed.link()->own, (Controls{0xC3}));

    // The device goes away and comes back: the new link still owes C3.
    bed.driver.deviceRemoved(bed.handle);
    EXPECT_TRUE(bed.driver.links().empty());
    EXPECT_EQ(bed.driver.carriedOwn(77), (Controls{0xC3}));
    bed.driver.attach(bed.handle);
    // The debt is there right after attach, before the handshake runs. The device still has C3
    // diverted, so without it the new link could take that for someone else's diversion, as with
    // C4.
    EXPECT_EQ(bed.link()->own, (Controls{0xC3}));
    bed.clock.advance(10);

    // Stop before the link settled would lose nothing; on a settled link it writes at once.
    bed.device.written.clear();
    bed.driver.stop();
    ASSERT_EQ(bed.device.written.size(), 1u);
    // Index 3, function 3, control 0x00C3, then 0x02 to give it back. The software id may vary, so
    // its half of the byte is copied from the report itself.
    EXPECT_EQ(Bytes(bed.device.written[0].begin() + 2, bed.device.written[0].begin() + 7),
              (Bytes{0x03, std::uint8_t(0x30 | (bed.device.written[0][3] & 0x0F)), 0x00, 0xC3, 0x02}));
    EXPECT_FALSE(bed.device.control(0xC3)->diverted);
    EXPECT_TRUE(bed.device.control(0xC4)->diverted);
    EXPECT_TRUE(bed.driver.links().empty());
    // The debt was paid at stop, so nothing is carried to a later link.
    EXPECT_TRUE(bed.driver.carriedOwn(77).empty());
}

TEST(DuziHIDPP, StopOnALinkStillSettlingKeepsTheDebt)
{
    HidppBed bed;
    bed.driver.setWanted({0xC3}, false);
    bed.driver.attach(bed.handle);
    bed.clock.advance(10);
    // The controls index is confirmed anew (as after a revocation) and has not settled yet.
    auto link = bed.link();
    // The stamp gets the present time and stop() follows with no time passing, so it must write
    // nothing and carry C3 over instead.
    link->trust.confirm(link->featureIndex, bed.clock.now(), 0, 0x1B04, 1);
    bed.device.written.clear();
    bed.driver.stop();
    EXPECT_TRUE(bed.device.written.empty());
    EXPECT_EQ(bed.driver.carriedOwn(77), (Controls{0xC3}));
}

TEST(DuziHIDPP, APairedDeviceAnswersWithItsSlot)
{
    FakeScheduler clock{5000};
    MemoryDefaults defaults;
    SimulatedNodes nodes;
    // Slot 2 must match the index in the node's description below: a link expecting 0xFF would
    // take these answers for another device's and not get ready.
    testing::SimulatedHidppDevice device{clock, 2};
    DuziHIDPP driver{clock, defaults, nodes};
    HidHandle handle{9, 0, "Paired", 0x046D, 0x4082};
    nodes.nodes[9] = {{20, 2}, &device};
    device.handles.push_back([&](const Bytes& r) { driver.handleInputReport(r, r[0], handle); });
    driver.attach(handle);
    clock.advance(10);
    ASSERT_EQ(driver.links().size(), 1u);
    EXPECT_TRUE(driver.links().front()->ready);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Arbitrary reports, many shaped like ours, on a ready link with requests in flight: nothing
// breaks, and the link still completes a handshake-style request afterwards.
TEST(DuziHIDPP, ArbitraryReportsOnAReadyLink)
{
    HidppBed bed;
    bed.driver.setWanted({0xC3, 0xC4}, false);
    bed.driver.attach(bed.handle);
    bed.clock.advance(10);
    ASSERT_TRUE(bed.link()->ready);

    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(26);
    for (int i = 0; i < 20000; ++i) {
        // 0 to 39 bytes, so empty, too short and overlong reports all occur.
        Bytes report(random() % 40);
        for (auto& byte : report) {
            byte = std::uint8_t(random());
        }
        // About half of the reports longer than 4 bytes are shaped to get past the first checks:
        // id 0x10 or 0x11, mostly device index 0xFF, and feature index 0 to 6, which spans the
        // indexes this device uses.
        if (report.size() > 4 && random() % 2) {
            report[0] = std::uint8_t(0x10 | (random() % 2));
            report[1] = random() % 4 ? 0xFF : std::uint8_t(random());
            report[2] = std::uint8_t(random() % 7);
        }
        // Keeps real requests going among the noise: the choice flips every 500 rounds, on at 0,
        // off at 500, on at 1000.
        if (i % 500 == 0) {
            bed.driver.setSmoothScrolling(i % 1000 == 0);
        }
        bed.driver.handleInputReport(report, report.empty() ? 0x11 : report[0], bed.handle);
        bed.clock.advance(0.003);
    }
    // The loop covered 20000 x 0.003 = 60 s; this pause gives whatever the noise disturbed time to
    // recover before the final request.
    bed.clock.advance(30);
    std::optional<std::optional<bool>> answer;
    ASSERT_TRUE(bed.driver.requestRatchetMode([&](std::optional<bool> a) { answer = a; }));
    bed.clock.advance(30);
    // Only the outer optional is checked: the callback must have run, but it may bring no value.
    ASSERT_TRUE(answer);
}

} // namespace
} // namespace vorn
