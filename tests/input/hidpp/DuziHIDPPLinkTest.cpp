#include "input/hidpp/DuziHIDPPLink.h"

#include "SimulatedHidppDevice.h"
#include "base/FakeScheduler.h"
#include "base/SerialQueue.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Answer = std::optional<Bytes>;

Bytes reportOf(Bytes head)
{
    head.resize(20, 0);
    return head;
}

// A link over a wire the test answers by hand; writes run inline unless `holdWrites` keeps them.
struct Wire {
    FakeScheduler clock{100};
    DuziSoftwareIDPool pool;
    std::vector<Bytes> written;
    bool writeOK = true;
    bool holdWrites = false;
    std::vector<std::function<void()>> heldWrites;
    std::vector<std::pair<int, bool>> edges;
    int reasserts = 0;
    std::shared_ptr<DuziHIDPPLink> link = std::make_shared<DuziHIDPPLink>(
        clock, pool, "Mouse", 0xFF,
        [this](std::span<const std::uint8_t> bytes) {
            written.emplace_back(bytes.begin(), bytes.end());
            return writeOK;
        },
        [this](std::function<void()> job) {
            if (holdWrites) {
                heldWrites.push_back(std::move(job));
            } else {
                job();
            }
        },
        DuziHIDPPLink::Hooks{.reassert = [this] { ++reasserts; },
                             .button = [this](std::uint16_t control, bool down) { edges.push_back({control, down}); }});

    // Queues a request whose outcome lands in the returned slot (set once called).
    std::shared_ptr<std::optional<Answer>> ask(std::uint8_t feature, std::uint8_t function, Bytes parameters = {})
    {
        auto outcome = std::make_shared<std::optional<Answer>>();
        link->queueLongReport(feature, function, parameters, [outcome](Answer reply) {
            EXPECT_FALSE(outcome->has_value()) << "a completion ran twice";
            *outcome = std::move(reply);
        });
        clock.runPending();
        return outcome;
    }
    void deliver(const Bytes& report, std::uint64_t handle = 1) { link->handleInputReport(report, report[0], handle); }
    void answerLast(Bytes parameters = {0x01})
    {
        Bytes reply{0x11, 0xFF, written.back()[2], written.back()[3]};
        reply.insert(reply.end(), parameters.begin(), parameters.end());
        deliver(reportOf(reply));
    }
};

TEST(DuziHIDPPLink, WireBytesAndTheOrderOfIds)
{
    Wire wire;
    auto first = wire.ask(0, 1, {0x00, 0xC3});
    ASSERT_EQ(wire.written.size(), 1u);
    EXPECT_EQ(wire.written[0], reportOf({0x11, 0xFF, 0x00, 0x12, 0x00, 0xC3}));
    wire.answerLast();
    EXPECT_TRUE(first->has_value() && first->value());

    Bytes twenty(20);
    for (int i = 0; i < 20; ++i) {
        twenty[std::size_t(i)] = std::uint8_t(i + 1);
    }
    std::vector<int> ids;
    for (int i = 0; i < 15; ++i) {
        wire.ask(0, 0, twenty);
        ids.push_back(wire.written.back()[3] & 0x0F);
        wire.answerLast();
    }
    EXPECT_EQ(wire.written[1], (Bytes{0x11, 0xFF, 0x00, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 3}));
}

TEST(DuziHIDPPLink, TrustGateSettlesAndDropsStaleRequests)
{
    Wire wire;
    auto untrusted = wire.ask(3, 0);
    ASSERT_TRUE(untrusted->has_value());
    EXPECT_FALSE(untrusted->value());
    EXPECT_EQ(wire.link->purged, 1);
    EXPECT_TRUE(wire.written.empty());

    wire.link->trust.confirm(3, 100, 0);
    wire.clock.advance(0.3);
    auto a = wire.ask(3, 0);
    auto b = wire.ask(3, 1);
    auto root = wire.ask(0, 0, {0x1B, 0x04});
    ASSERT_EQ(wire.written.size(), 1u);
    EXPECT_EQ(wire.written[0][2], 0x00); // the root overtakes the settling index
    wire.answerLast();
    EXPECT_EQ(wire.clock.pendingCount(), 1u); // one scheduled pump, no more
    wire.clock.advance(0.44);
    EXPECT_EQ(wire.written.size(), 1u);
    wire.clock.advance(0.02);
    ASSERT_EQ(wire.written.size(), 2u);
    EXPECT_EQ(wire.written[1][3] >> 4, 0);

    // `b` was queued under the old stamp; the index is confirmed again before it goes out.
    wire.link->trust.confirm(3, wire.clock.now() - 1, 0);
    wire.answerLast();
    ASSERT_TRUE(b->has_value());
    EXPECT_FALSE(b->value());
    EXPECT_EQ(wire.written.size(), 2u);
    EXPECT_EQ(wire.link->purged, 2);
    EXPECT_TRUE(a->value().has_value());
}

TEST(DuziHIDPPLink, MatchingRepliesRefusalsDuplicatesAndEvents)
{
    Wire wire;
    // A reply with our header but software id 0 is not an answer; the right one is.
    auto asked = wire.ask(0, 1);
    wire.deliver(reportOf({0x11, 0xFF, 0x00, 0x10, 0x09}));
    EXPECT_FALSE(asked->has_value());
    wire.deliver(reportOf({0x11, 0xFF, 0x00, 0x12, 0x09}));
    EXPECT_EQ(asked->value()->at(4), 0x09);

    // A refusal ends the request with nothing and counts as a sign of life.
    wire.link->failures = 3;
    auto refused = wire.ask(0, 2);
    wire.deliver(reportOf({0x11, 0xFF, 0xFF, 0x00, wire.written.back()[3], 0x05}));
    ASSERT_TRUE(refused->has_value());
    EXPECT_FALSE(refused->value());
    EXPECT_EQ(wire.link->failures, 0);

    // Without its report id in front, a report is taken after the id given with it.
    auto bare = wire.ask(0, 1);
    Bytes body{0xFF, 0x00, wire.written.back()[3], 0x07};
    body.resize(19, 0);
    wire.link->handleInputReport(body, 0x11, 1);
    EXPECT_EQ(bare->value()->at(4), 0x07);

    // The same bytes through two handles 10 ms apart are one report; 60 ms apart, two.
    wire.link->ready = true;
    wire.link->featureIndex = 3;
    wire.link->diverted = {0xC3};
    Bytes event = reportOf({0x11, 0xFF, 0x03, 0x00, 0x00, 0xC3});
    wire.deliver(event, 1);
    wire.clock.advance(0.01);
    wire.deliver(event, 2);
    EXPECT_EQ(wire.link->duplicates, 1);
    wire.clock.advance(0.06);
    wire.deliver(event, 2);
    EXPECT_EQ(wire.link->duplicates, 1);
    EXPECT_EQ(wire.edges, (std::vector<std::pair<int, bool>>{{0xC3, true}})); // the merge knows the echo
    for (const Bytes& junk : {Bytes{0x11, 0xFF, 0x03}, reportOf({0x20, 0xFF, 0x03, 0x00, 0x00, 0xC4}),
                              reportOf({0x11, 0x02, 0x03, 0x00, 0x00, 0xC4})}) {
        wire.clock.advance(0.1);
        wire.deliver(junk);
    }
    EXPECT_EQ(wire.edges.size(), 1u);
}

TEST(DuziHIDPPLink, TimeOutsQuarantineOnlyWhatMayHaveReachedTheDevice)
{
    Wire wire;
    wire.writeOK = false;
    auto failed = wire.ask(0, 0);
    ASSERT_TRUE(failed->has_value());
    EXPECT_FALSE(failed->value());
    EXPECT_EQ(wire.link->failures, 1);
    EXPECT_TRUE(wire.pool.suspectUntil.empty());

    wire.writeOK = true;
    auto silent = wire.ask(0, 0);
    std::uint8_t id = wire.written.back()[3] & 0x0F;
    wire.clock.advance(0.99);
    EXPECT_FALSE(silent->has_value());
    wire.clock.advance(0.02); // one miss so far: 0.5 s doubled
    ASSERT_TRUE(silent->has_value());
    EXPECT_TRUE(wire.pool.isSuspect(id, wire.clock.now()));
    EXPECT_EQ(wire.link->failures, 2);

    // A reply after misses on a ready link asks for a re-assertion.
    wire.link->ready = true;
    wire.ask(0, 0);
    wire.answerLast();
    EXPECT_EQ(wire.reasserts, 1);
    EXPECT_EQ(wire.link->failures, 0);

    // A write that never began is skipped at the hard time-out, and its id stays usable.
    wire.holdWrites = true;
    auto stuck = wire.ask(0, 0);
    wire.clock.advance(10.01);
    ASSERT_TRUE(stuck->has_value());
    std::size_t before = wire.written.size();
    for (auto& job : wire.heldWrites) {
        job();
    }
    EXPECT_EQ(wire.written.size(), before);
    EXPECT_EQ(wire.pool.suspectUntil.size(), 1u);
}

TEST(DuziHIDPPLink, RevokedInFlightAndTeardownEndEveryCompletionOnce)
{
    Wire wire;
    wire.link->trust.confirm(4, 0, 0);
    auto revoked = wire.ask(4, 1);
    wire.link->markInFlightRevoked();
    wire.answerLast();
    ASSERT_TRUE(revoked->has_value());
    EXPECT_FALSE(revoked->value());

    wire.holdWrites = true;
    auto waiting = wire.ask(0, 0);
    auto queued = wire.ask(0, 1);
    wire.heldWrites.front()(); // the write began
    std::uint8_t id = wire.written.back()[3] & 0x0F;
    wire.link->teardown();
    EXPECT_FALSE(waiting->value());
    EXPECT_FALSE(queued->value());
    EXPECT_TRUE(wire.pool.isSuspect(id, wire.clock.now()));
    auto after = wire.ask(0, 0);
    EXPECT_FALSE(after->value());
    wire.clock.advance(20); // no timer of the dropped link touches anything
}

TEST(DuziHIDPPLink, WritesOnARealThreadReachTheSimulatedDevice)
{
    FakeScheduler clock;
    testing::SimulatedHidppDevice device(clock);
    DuziSoftwareIDPool pool;
    auto queue = std::make_shared<SerialQueue>("vorn.hidpp.write.Mouse");
    auto link = std::make_shared<DuziHIDPPLink>(
        clock, pool, "Mouse", 0xFF, [&device](std::span<const std::uint8_t> bytes) { return device.write(bytes); },
        [queue](std::function<void()> job) { queue->async(std::move(job)); });
    device.handles.push_back([&](const Bytes& report) { link->handleInputReport(report, report[0], 1); });

    std::vector<int> indexes;
    for (std::uint16_t feature : {0x0001, 0x1B04, 0x2110, 0x2121, 0x1814}) {
        link->queueLongReport(0, 0, Bytes{std::uint8_t(feature >> 8), std::uint8_t(feature & 0xFF)},
                              [&](Answer reply) { indexes.push_back(reply ? reply->at(4) : -1); });
    }
    for (int round = 0; round < 200 && indexes.size() < 5; ++round) {
        queue->waitUntilIdle();
        clock.runPending();
        clock.advance(0.01);
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 3, 4, 5, 0}));
    EXPECT_EQ(link->failures, 0);
    link->teardown();
    queue->waitUntilIdle();
}

} // namespace
} // namespace vorn
