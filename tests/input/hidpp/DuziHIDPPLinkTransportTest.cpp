/*
 * Checks how a link's transport stamps feature indexes as trusted, and what a revoked index or a
 * second responder does to the link. Reports go from the link through its writer to a simulated
 * device, whose answers are fed straight back into the link. One fake clock drives it all, so time
 * passes only when a test advances it. Several tests set the link's public fields by hand to reach
 * a state without a full handshake.
 */
#include "input/hidpp/DuziHIDPPLinkTransport.h"

#include "SimulatedHidppDevice.h"
#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Answer = std::optional<Bytes>;

// Members are built in declaration order: the clock and pool must precede the link that takes
// them, and the link must precede the transport. With holdWrites set, write jobs pile up in
// heldWrites instead of running, which lets a test act between queueing and writing.
struct TransportBed {
    FakeScheduler clock{1000};
    testing::SimulatedHidppDevice device{clock};
    DuziSoftwareIDPool pool;
    bool holdWrites = false;
    std::vector<std::function<void()>> heldWrites;
    int lostHeld = 0;
    int retries = 0;
    std::shared_ptr<DuziHIDPPLink> link = std::make_shared<DuziHIDPPLink>(
        clock, pool, "Mouse", 0xFF, [this](std::span<const std::uint8_t> bytes) { return device.write(bytes); },
        [this](std::function<void()> job) {
            if (holdWrites) {
                heldWrites.push_back(std::move(job));
            } else {
                job();
            }
        },
        DuziHIDPPLink::Hooks{.scheduleHandshakeRetry = [this] { ++retries; },
                             .buttonLost = [this](std::uint16_t) { ++lostHeld; }});
    std::shared_ptr<DuziHIDPPLinkTransport> transport = std::make_shared<DuziHIDPPLinkTransport>(link, clock);

    TransportBed()
    {
        device.handles.push_back([this](const Bytes& report) { link->handleInputReport(report, report[0], 1); });
    }
    // The callback writes to a local, so the 5 fake seconds must cover the whole confirmation; an
    // empty result means that it did not report in that time.
    std::optional<DuziFeatureResult> confirm(std::uint16_t feature)
    {
        std::optional<DuziFeatureResult> result;
        DuziFeatureConfirmation::confirm(feature, transport, [&](DuziFeatureResult r) { result = r; });
        clock.advance(5);
        return result;
    }
};

TEST(DuziHIDPPLinkTransport, TrustStampsAndRefusesAnIndexClaimedForTwoFeatures)
{
    TransportBed bed;
    // Index 0 is accepted here but leaves no stamp.
    EXPECT_TRUE(bed.transport->trustFeature(0, 0x2110, std::nullopt));
    EXPECT_TRUE(bed.link->trust.stamps.empty());

    EXPECT_TRUE(bed.transport->trustFeature(5, 0x2121, 1));
    // The second claim is refused and also removes the first stamp, so neither feature keeps index
    // 5 and the next claim starts afresh.
    EXPECT_FALSE(bed.transport->trustFeature(5, 0x2110, 1));
    EXPECT_FALSE(bed.link->trust.epoch(5));

    EXPECT_TRUE(bed.transport->trustFeature(5, 0x2110, 1));
    int old = *bed.link->trust.epoch(5);
    // Repeating the same claim is no conflict, but it renews the stamp with a higher epoch.
    EXPECT_TRUE(bed.transport->trustFeature(5, 0x2110, 1));
    EXPECT_GT(*bed.link->trust.epoch(5), old);
    bed.transport->trustIndex(6);
    EXPECT_TRUE(bed.transport->trustFeature(6, 0x1B04, 1)); // a stamp without a feature is no claim
}

TEST(DuziHIDPPLinkTransport, ConfirmsOverTheLinkAndAGoneLinkAnswersNothing)
{
    TransportBed bed;
    EXPECT_EQ(bed.confirm(0x1B04), DuziFeatureResult::present(3));
    EXPECT_EQ(bed.link->featureSetIndex, 1);
    EXPECT_EQ(bed.link->trust.featureOf(3), 0x1B04);
    // The stamp remembers the index it was confirmed through, so that losing index 1 can take this
    // one along.
    EXPECT_EQ(bed.link->trust.stamps.at(3).via, 1);

    bed.link->teardown();
    EXPECT_EQ(bed.confirm(0x2110), DuziFeatureResult::unconfirmed("no-answer"));
    EXPECT_FALSE(bed.transport->trustFeature(4, 0x2110, 1));
}

TEST(DuziHIDPPLinkTransport, LosingTheFeatureSetStartsOverButLosingAWheelDoesNot)
{
    TransportBed bed;
    ASSERT_EQ(bed.confirm(0x1B04), DuziFeatureResult::present(3));
    ASSERT_EQ(bed.link->wheel->index(), 0);
    bed.link->wheel->attempt(bed.transport, nullptr);
    bed.clock.advance(5);
    ASSERT_EQ(bed.link->wheel->index(), 4);
    bed.link->featureIndex = 3;
    bed.link->wheelIndex = 4;
    bed.link->ready = true;
    bed.link->candidates = {0xC3};
    bed.link->own = {0xC3};
    bed.link->diverted = {0xC3};
    // Function 0 of index 3 lists the held controls: 0x00C3 is now down, so the loss below has a
    // press to end.
    bed.link->handleInputReport(Bytes{0x10, 0xFF, 0x03, 0x00, 0x00, 0xC3, 0x00}, 0x10, 1); // held

    bed.link->revoke({4}, false, false);
    EXPECT_EQ(bed.link->wheelIndex, 0);
    EXPECT_EQ(bed.link->wheel->slot().state, DuziFeatureSlot::State::unknown);
    // The clock stands at 1010, so the slot is not yet due at 1039 and becomes due at 1040.
    EXPECT_FALSE(bed.link->wheel->slot().isDue(bed.clock.now() + 29));
    EXPECT_TRUE(bed.link->wheel->slot().isDue(bed.clock.now() + 30));
    EXPECT_TRUE(bed.link->ready);
    EXPECT_EQ(bed.retries, 0);

    bed.link->revoke({1}, false, false);
    EXPECT_FALSE(bed.link->featureSetIndex);
    EXPECT_EQ(bed.link->featureIndex, 0);
    EXPECT_TRUE(bed.link->trust.stamps.empty()); // 3 was confirmed through the feature set
    EXPECT_FALSE(bed.link->ready);
    EXPECT_EQ(bed.lostHeld, 1);
    EXPECT_EQ(bed.retries, 1);
    EXPECT_TRUE(bed.link->candidates.empty());
    // The debt outlives the handshake state: C3 still has to be given back.
    EXPECT_EQ(bed.link->own, (std::set<std::uint16_t>{0xC3}));
    EXPECT_EQ(bed.link->collisionBackoff.failures, 0);
}

TEST(DuziHIDPPLinkTransport, RevokingTheIndexOfTheRequestInFlight)
{
    TransportBed bed;
    bed.link->trust.confirm(3, 0, 0);
    bed.holdWrites = true;

    // Still waiting for the writer: dropped at once, and the write is skipped.
    std::optional<Answer> waiting;
    bed.link->queueLongReport(3, 0, {}, [&](Answer r) { waiting = r; });
    bed.link->revoke({3}, false, false);
    // The outer optional tells that the completion ran, the inner one that it got no answer.
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(*waiting);
    bed.heldWrites.at(0)();
    EXPECT_TRUE(bed.device.written.empty());

    // Being written: it runs to its end, but its completion gets nothing.
    bed.link->trust.confirm(3, 0, 0);
    std::optional<Answer> writing;
    bed.link->queueLongReport(3, 0, {}, [&](Answer r) { writing = r; });
    // Jobs stay in heldWrites after they run, so the second report's job is at 1.
    bed.heldWrites.at(1)();
    bed.link->revoke({3}, false, false);
    EXPECT_FALSE(writing);
    bed.clock.advance(0.1);
    ASSERT_TRUE(writing);
    EXPECT_FALSE(*writing);
    EXPECT_EQ(bed.link->failures, 0); // the device answered
}

TEST(DuziHIDPPLinkTransport, SecondRespondersRaiseTheCollisionOrderAndBackOff)
{
    TransportBed bed;
    // A twin on the root's answers spoils a confirmation that runs meanwhile.
    bed.device.secondResponder = std::vector<std::uint16_t>{0x0000, 0x1B04, 0x0001};
    EXPECT_EQ(bed.confirm(0x1B04), DuziFeatureResult::unconfirmed("collision-detected"));
    EXPECT_GT(bed.link->collisions, 0);
    EXPECT_GT(bed.link->lastCollisionOrder, 0);
    bed.device.secondResponder.reset();

    // A conflict on a root answer raises the order even when nothing rests on it.
    int before = bed.link->lastCollisionOrder;
    bed.link->noteContradiction({before + 10, 0, 0x02, 9, std::nullopt});
    EXPECT_EQ(bed.link->lastCollisionOrder, before + 10);

    // Collisions that cost the link its identity make it wait 2 s, then 5 s.
    for (double wait : {2.0, 5.0}) {
        // Each contradiction takes the feature set away, so it is put back before the next round.
        // The first wait is still 2 s because the conflicts above ran up no backoff.
        bed.link->trust.confirm(1, bed.clock.now(), 0, 0x0001);
        bed.link->featureSetIndex = 1;
        bed.link->noteContradiction({0, 1, 0x12, std::nullopt, 0x0001});
        EXPECT_FALSE(bed.link->featureSetIndex);
        EXPECT_DOUBLE_EQ(bed.link->collisionBackoff.notBefore, bed.clock.now() + wait);
    }
}

} // namespace
} // namespace vorn
