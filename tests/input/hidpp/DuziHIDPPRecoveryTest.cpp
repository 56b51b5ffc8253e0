// Wakes, reconnects, the watchdog and rebuilds, on the fake clock over the simulated device.
#include "input/hidpp/DuziHIDPP.h"

#include "SimulatedHidppDevice.h"
#include "base/FakeScheduler.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <random>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Nodes final : public DuziHIDPPNodes {
public:
    std::map<std::uint64_t, testing::SimulatedHidppDevice*> devices;
    std::vector<std::uint64_t> writtenThrough;
    std::optional<DuziHIDPPNode> describe(const HidHandle& handle) const override
    {
        return devices.contains(handle.id) ? std::optional<DuziHIDPPNode>(DuziHIDPPNode{20, 0xFF}) : std::nullopt;
    }
    bool write(const HidHandle& handle, std::span<const std::uint8_t> report) override
    {
        writtenThrough.push_back(handle.id);
        auto found = devices.find(handle.id);
        return found != devices.end() && found->second->write(report);
    }
};

struct RecoveryBed {
    FakeScheduler clock{5000};
    MemoryDefaults defaults;
    Nodes nodes;
    testing::SimulatedHidppDevice device{clock};
    DuziHIDPP driver{clock, defaults, nodes};
    HidHandle a{1, 77, "MX Test", 0x046D, 0xC548};
    HidHandle b{2, 77, "MX Test", 0x046D, 0xC548};

    explicit RecoveryBed(bool attach = true)
    {
        for (const HidHandle& h : {a, b}) {
            nodes.devices[h.id] = &device;
        }
        device.handles.push_back([this](const Bytes& r) { driver.handleInputReport(r, r[0], a); });
        driver.setWanted({0xC3}, false);
        if (attach) {
            driver.attach(a);
            clock.advance(10);
        }
    }
    std::shared_ptr<DuziHIDPPLink> link() const { return driver.links().empty() ? nullptr : driver.links().front(); }
    // Times of our root look-ups of the controls feature after `since`: the pings.
    std::vector<double> pingsSince(double since) const
    {
        std::vector<double> at;
        for (std::size_t i = 0; i < device.written.size(); ++i) {
            const Bytes& w = device.written[i];
            if (device.writtenAt[i] > since && w[2] == 0 && (w[3] >> 4) == 0 && w[4] == 0x1B && w[5] == 0x04) {
                at.push_back(device.writtenAt[i]);
            }
        }
        return at;
    }
    std::vector<double> divertsSince(double since) const
    {
        std::vector<double> at;
        auto index = device.indexOf(0x1B04);
        for (std::size_t i = 0; i < device.written.size(); ++i) {
            const Bytes& w = device.written[i];
            if (device.writtenAt[i] > since && w[2] == *index && (w[3] >> 4) == 3 && w[6] == 0x03) {
                at.push_back(device.writtenAt[i]);
            }
        }
        return at;
    }
};

TEST(DuziHIDPPRecovery, AWakePingsAndTheAnswerReassertsOnce)
{
    RecoveryBed bed;
    ASSERT_TRUE(bed.link()->ready);
    bed.device.reset(); // asleep, the device forgot its diversion
    const double woke = bed.clock.now();
    bed.driver.wake();
    EXPECT_EQ(bed.pingsSince(woke - 1).size(), 1u); // at once
    bed.clock.advance(60);
    EXPECT_EQ(bed.pingsSince(woke - 1).size(), 1u); // answered: the kicks end
    auto diverts = bed.divertsSince(woke);
    ASSERT_EQ(diverts.size(), 1u);
    EXPECT_LE(diverts[0] - woke, 2.0);
    EXPECT_TRUE(bed.device.control(0xC3)->diverted);
}

TEST(DuziHIDPPRecovery, ASilentLinkIsKickedFourteenTimesAtMostOverAboutFortyOneSeconds)
{
    RecoveryBed bed;
    bed.device.dropReplies = 1000000;
    bed.device.latency = 0; // pings are only sent to an idle link: let the time-outs decide
    const double woke = bed.clock.now();
    bed.driver.wake();
    bed.clock.advance(120);
    auto pings = bed.pingsSince(woke - 1);
    ASSERT_GE(pings.size(), 8u);
    EXPECT_LE(pings.size(), 14u);
    EXPECT_NEAR(pings.back() - woke, 41, 2.5);

    // A second wake a moment after the first takes over: the first one's kicks stop.
    RecoveryBed twice;
    twice.device.dropReplies = 1000000;
    twice.driver.wake();
    twice.clock.advance(1);
    twice.driver.wake();
    twice.clock.advance(120);
    EXPECT_LE(twice.pingsSince(0).size(), 16u);
}

TEST(DuziHIDPPRecovery, AReconnectNoticeReassertsAfterTheKernelsOwnReapply)
{
    RecoveryBed bed;
    bed.device.reset();
    const double notice = bed.clock.now();
    bed.device.connectionNotice(true);
    bed.clock.advance(10);
    auto diverts = bed.divertsSince(notice);
    ASSERT_EQ(diverts.size(), 1u);
    EXPECT_GE(diverts[0] - notice, DuziHIDPP::reconnectGrace);
    EXPECT_LE(diverts[0] - notice, 2.1);

    // A notice with the link down, or for another slot, is no reconnect.
    bed.device.reset();
    const double down = bed.clock.now();
    bed.device.connectionNotice(false);
    bed.clock.advance(10);
    EXPECT_TRUE(bed.divertsSince(down).empty());
}

TEST(DuziHIDPPRecovery, ReassertionsAreSpacedTwoSecondsApart)
{
    RecoveryBed bed;
    const double start = bed.clock.now();
    bed.driver.wake();
    bed.clock.advance(0.1);
    bed.driver.wake();
    bed.clock.advance(10);
    // Each re-assertion reads the reporting of the diverted control once.
    std::vector<double> reads;
    auto index = *bed.device.indexOf(0x1B04);
    for (std::size_t i = 0; i < bed.device.written.size(); ++i) {
        if (bed.device.writtenAt[i] > start && bed.device.written[i][2] == index && (bed.device.written[i][3] >> 4) == 2) {
            reads.push_back(bed.device.writtenAt[i]);
        }
    }
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_GE(reads[1] - reads[0], 2.0 - 1e-9);
}

TEST(DuziHIDPPRecovery, TheWatchdogCorrectsTheWheelWithinThirtySeconds)
{
    RecoveryBed bed(false);
    ASSERT_TRUE(bed.defaults.setBool(DuziHIDPP::smoothKey, true));
    bed.driver.attach(bed.a);
    bed.clock.advance(10);
    bed.device.wheelMode = 0x00; // changed behind our back
    bed.clock.advance(30);
    EXPECT_EQ(bed.device.wheelMode, 0x02);
}

TEST(DuziHIDPPRecovery, AStuckLinkIsRebuiltThroughTheOtherHandleFirst)
{
    RecoveryBed bed(false);
    bed.device.dropReplies = 1000000;
    bed.driver.attach(bed.a);
    bed.driver.attach(bed.b);
    bed.clock.advance(6);
    auto stuck = bed.link();
    bed.driver.reconcile({bed.a, bed.b});
    ASSERT_TRUE(bed.link());
    EXPECT_NE(bed.link(), stuck);
    bed.nodes.writtenThrough.clear();
    bed.device.dropReplies = 0;
    bed.clock.advance(10);
    ASSERT_FALSE(bed.nodes.writtenThrough.empty());
    EXPECT_EQ(bed.nodes.writtenThrough.front(), bed.b.id);
    EXPECT_TRUE(bed.link()->ready);

    // Its successor gets 15 s: not rebuilt at 6 s.
    bed.device.dropReplies = 1000000;
    auto second = bed.link();
    bed.driver.reconcile({bed.a, bed.b});
    EXPECT_EQ(bed.link(), second); // ready: healthy
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// A thousand wakes, device resets and reconnect notices: after each the device is back in line with
// the choices within the times the driver promises, and no request ever carries the kernel's id.
TEST(HidppSoak, SurvivesAThousandWakesAndReconnects)
{
    RecoveryBed bed(false);
    ASSERT_TRUE(bed.defaults.setBool(DuziHIDPP::ratchetKey, false));
    ASSERT_TRUE(bed.defaults.setBool(DuziHIDPP::smoothKey, true));
    bed.driver.attach(bed.a);
    bed.clock.advance(10);
    ASSERT_TRUE(bed.link() && bed.link()->ready);

    std::mt19937 random(1000);
    for (int round = 0; round < 1000; ++round) {
        switch (random() % 3) {
        case 0:
            bed.device.reset();
            bed.driver.wake();
            break;
        case 1:
            bed.device.reset();
            bed.device.connectionNotice(true);
            break;
        default:
            bed.driver.wake();
            break;
        }
        bed.clock.advance(31); // a re-assertion within seconds, the watchdog within 30 s
        ASSERT_TRUE(bed.device.control(0xC3)->diverted) << "round " << round;
        ASSERT_EQ(bed.device.ratchetMode, 1) << "round " << round;
        ASSERT_EQ(bed.device.wheelMode & 0x02, 0x02) << "round " << round;
        if (bed.device.written.size() > 5000) {
            for (const Bytes& w : bed.device.written) {
                ASSERT_GE(w[3] & 0x0F, 2);
            }
            bed.device.written.clear();
            bed.device.writtenAt.clear();
        }
    }
    for (const Bytes& w : bed.device.written) {
        ASSERT_GE(w[3] & 0x0F, 2);
    }
}

} // namespace
} // namespace vorn
