// Diverting controls and reading their events, over the simulated device.
#include "input/hidpp/DuziHIDPPLink.h"

#include "SimulatedHidppDevice.h"
#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using DivertedEdge = std::pair<int, bool>;
using Controls = std::set<std::uint16_t>;

// A link wired to the simulated device, with writes run inline and time moved by hand. Members
// initialise in declaration order, so the link comes last: its initialiser uses the clock, pool
// and choice above it.
struct DiversionBed {
    FakeScheduler clock{1000};
    testing::SimulatedHidppDevice device{clock};
    DuziSoftwareIDPool pool;
    std::shared_ptr<DuziHIDPPLink::DiversionChoice> choice = std::make_shared<DuziHIDPPLink::DiversionChoice>();
    std::vector<DivertedEdge> edges;
    std::vector<int> lost;
    std::shared_ptr<DuziHIDPPLink> link = std::make_shared<DuziHIDPPLink>(
        clock, pool, "Mouse", 0xFF, [this](std::span<const std::uint8_t> bytes) { return device.write(bytes); },
        [](std::function<void()> job) { job(); },
        DuziHIDPPLink::Hooks{.button = [this](std::uint16_t c, bool down) { edges.push_back({c, down}); },
                             .buttonLost = [this](std::uint16_t c) { lost.push_back(c); }},
        choice);

    explicit DiversionBed(bool ready = true)
    {
        device.handles.push_back([this](const Bytes& report) { link->handleInputReport(report, report[0], 1); });
        // Dated one second back so that index 3 has already settled; an index confirmed just now
        // would hold its requests back.
        link->trust.confirm(3, clock.now() - 1, 0, 0x1B04, 1);
        link->featureIndex = 3;
        link->candidates = {0x52, 0xC3, 0xC4};
        link->ready = ready;
    }
    // Changes the choice object the link was given, then syncs. The second that follows lets the
    // simulated device's delayed replies arrive, so callers can check the outcome straight away.
    void want(Controls wanted, bool learning = false)
    {
        choice->wanted = std::move(wanted);
        choice->learning = learning;
        link->syncDiversion();
        clock.advance(1);
    }
    Bytes setReportingParams(std::size_t n) const
    {
        // Skips the four header bytes and keeps five parameters: the control id, high byte first,
        // then the flags and two more bytes. at() throws if fewer than n + 1 such writes were
        // made.
        auto writes = device.writesTo(0x1B04, 3);
        return Bytes(writes.at(n).begin() + 4, writes.at(n).begin() + 9);
    }
    void event(Bytes held, std::uint64_t handle = 1)
    {
        // Function and software id are both 0 in the fourth byte, which marks an event and not an
        // answer to a request. Held controls follow as two-byte ids, and the zero padding ends the
        // list.
        Bytes report{0x11, 0xFF, 0x03, 0x00};
        report.insert(report.end(), held.begin(), held.end());
        report.resize(20, 0);
        // Keeps equal reports far enough apart in time not to be dropped as duplicates.
        clock.advance(0.1);
        link->handleInputReport(report, 0x11, handle);
    }
};

TEST(DuziHIDPPLinkDiversion, DivertsWhatIsWantedAndGivesBackOnlyItsOwn)
{
    DiversionBed bed;
    bed.device.controls[4].diverted = true; // C4 diverted by someone else before us
    bed.want({0xC3, 0xC4, 0x99});
    EXPECT_EQ(bed.link->diverted, (Controls{0xC3, 0xC4}));
    EXPECT_EQ(bed.link->own, (Controls{0xC3}));
    // One write for two diverted controls: C4 was read as already diverted, so it is listed in
    // diverted but not in own.
    ASSERT_EQ(bed.device.writesTo(0x1B04, 3).size(), 1u);
    EXPECT_EQ(bed.setReportingParams(0), (Bytes{0x00, 0xC3, 0x03, 0x00, 0x00}));
    EXPECT_TRUE(bed.device.control(0xC3)->diverted);
    EXPECT_EQ(bed.device.writesTo(0x1B04, 2).size(), 2u); // 0x99 is no candidate: never asked

    bed.event({0x00, 0xC3});
    bed.want({0xC4});
    // C3 was still held when its diversion ended, so its release could no longer arrive as an
    // event; the hold is reported as lost.
    EXPECT_EQ(bed.lost, (std::vector<int>{0xC3}));
    ASSERT_EQ(bed.device.writesTo(0x1B04, 3).size(), 2u);
    EXPECT_EQ(bed.setReportingParams(1), (Bytes{0x00, 0xC3, 0x02, 0x00, 0x00}));
    bed.want({});
    EXPECT_EQ(bed.device.writesTo(0x1B04, 3).size(), 2u); // C4 is not ours to give back
    EXPECT_TRUE(bed.device.control(0xC4)->diverted);
}

TEST(DuziHIDPPLinkDiversion, LearningDivertsEveryCandidateOnlyOnAReadyLink)
{
    DiversionBed notReady(false);
    // Learning on an unready link holds back even the bound C3: not one control is read.
    notReady.want({0xC3}, true);
    EXPECT_TRUE(notReady.device.writesTo(0x1B04, 2).empty());
    notReady.want({0xC3}, false); // bound controls go early, before the list is read
    EXPECT_EQ(notReady.link->own, (Controls{0xC3}));

    DiversionBed ready;
    ready.want({}, true);
    EXPECT_EQ(ready.link->own, (Controls{0x52, 0xC3, 0xC4}));
}

TEST(DuziHIDPPLinkDiversion, EventsBecomePressesAndReleases)
{
    DiversionBed bed;
    bed.want({0xC3, 0xC4});
    // The steps share one link, so each is compared with the hold the previous one left. After C3
    // and C4 are down, a report of C4 alone yields just the release of C3.
    const struct {
        Bytes held;
        std::uint64_t handle;
        std::vector<DivertedEdge> edges;
    } steps[] = {
        {{0x00, 0xC3}, 1, {{0xC3, true}}},
        {{0x00, 0xC3}, 1, {}}, // an unchanged hold repeated: nothing (no release and press again)
        {{0x00, 0xC3, 0x00, 0xC4}, 1, {{0xC4, true}}},
        {{0x00, 0xC4}, 1, {{0xC3, false}}},
        {{}, 1, {{0xC4, false}}},
        {{0x00, 0x50}, 1, {}}, // not diverted
        {{0x00, 0xC3, 0x00, 0x00, 0x00, 0xC4}, 1, {{0xC3, true}}}, // the list ends at 0x0000
    };
    for (const auto& step : steps) {
        bed.edges.clear();
        bed.event(step.held, step.handle);
        EXPECT_EQ(bed.edges, step.edges);
    }
    // The last step left C3 down. The first call reports it and forgets it, so the second has
    // nothing to add.
    bed.link->loseHeldButtons();
    EXPECT_EQ(bed.lost, (std::vector<int>{0xC3}));
    bed.link->loseHeldButtons();
    EXPECT_EQ(bed.lost.size(), 1u);
}

TEST(DuziHIDPPLinkDiversion, UnreadableControlsAreRetriedTenTimesThenWait)
{
    DiversionBed bed;
    bed.device.dropReplies = 1000;
    bed.want({0xC3});
    bed.clock.advance(120);
    // The first read plus ten retries; two minutes of clock time leave room for all their
    // time-outs.
    EXPECT_EQ(bed.device.writesTo(0x1B04, 2).size(), 11u);
    EXPECT_TRUE(bed.link->unreadable.contains(0xC3));

    bed.device.dropReplies = 0;
    // Without this C3 would stay marked as unreadable; once cleared, the next sync reads it afresh
    // and diverts it.
    bed.link->clearUnreadable();
    bed.want({0xC3});
    EXPECT_EQ(bed.link->own, (Controls{0xC3}));
}

TEST(DuziHIDPPLinkDiversion, RestoreWritesAtOnceOnlyOnASettledIndex)
{
    DiversionBed bed;
    bed.want({0xC3, 0xC4});
    bed.link->restoreDiversions();
    auto writes = bed.device.writesTo(0x1B04, 3);
    // Two diverting writes from want() and two that give back, all present without moving the
    // clock. Both sets are emptied at the same time, before any reply.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(Bytes(writes[2].begin() + 4, writes[2].begin() + 8), (Bytes{0x00, 0xC3, 0x02, 0x00}));
    EXPECT_EQ(Bytes(writes[3].begin() + 4, writes[3].begin() + 8), (Bytes{0x00, 0xC4, 0x02, 0x00}));
    EXPECT_TRUE(bed.link->own.empty());
    EXPECT_TRUE(bed.link->diverted.empty());

    // Still settling: nothing can be sent, and the debt is kept for the next link.
    DiversionBed settling;
    settling.want({0xC3});
    // Confirming index 3 again at the current time restarts its settling, although the diversion
    // of C3 was made under the earlier confirmation.
    settling.link->trust.confirm(3, settling.clock.now(), 0, 0x1B04, 1);
    std::size_t before = settling.device.written.size();
    settling.link->restoreDiversions();
    EXPECT_EQ(settling.device.written.size(), before);
    EXPECT_EQ(settling.link->own, (Controls{0xC3}));
}

} // namespace
} // namespace vorn
