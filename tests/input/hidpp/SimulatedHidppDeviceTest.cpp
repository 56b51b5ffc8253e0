// The simulated device is the test bed of the driver's tests, so it is checked against the
// bookkeeping it must satisfy: look-ups confirmed through it, and its faults visible as such.
#include "SimulatedHidppDevice.h"

#include "base/FakeScheduler.h"
#include "input/hidpp/DuziFeatureConfirmation.h"
#include "input/hidpp/DuziHIDPPReply.h"
#include "input/hidpp/DuziSoftwareID.h"

#include <gtest/gtest.h>

namespace vorn::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One request at a time over the simulated device, matched with the reply classes.
class SimulatedTransport final : public DuziHIDPPTransport {
public:
    SimulatedTransport(FakeScheduler& scheduler, SimulatedHidppDevice& device) : scheduler_(scheduler), device_(device)
    {
        // The sink holds a bare this, so the transport has to exist for as long as the device
        // delivers reports.
        device_.handles.push_back([this](const Bytes& report) { incoming(report); });
    }
    void request(std::uint8_t feature, std::uint8_t function, Bytes parameters, Reply reply) override
    {
        Bytes report{0x11, 0xFF, feature, std::uint8_t(function << 4 | pool_.next(scheduler_.now()))};
        report.insert(report.end(), parameters.begin(), parameters.end());
        report.resize(20, 0);
        // A failed write calls back at once, inside request, and leaves no pending entry or timer
        // behind.
        if (!device_.write(report)) {
            return reply(std::nullopt);
        }
        // Storing this after the write loses nothing: the device posts its replies on the
        // scheduler, so none arrives during write.
        pending_ = Pending{feature, report[3], std::move(reply)};
        // The timer is not cancelled when an answer comes. Its token tells it whether the request
        // it was set for is still the latest; without that check, an old timer would end a newer
        // request early.
        scheduler_.postAfter(0.5, [this, token = ++token_] {
            if (pending_ && token == token_) {
                finish(std::nullopt);
            }
        });
    }
    std::optional<std::uint8_t> featureSetIndex() const override { return setIndex_; }
    void setFeatureSetIndex(std::optional<std::uint8_t> index) override { setIndex_ = index; }

    std::vector<Bytes> unmatched;

private:
    struct Pending {
        std::uint8_t feature, functionAndID;
        Reply reply;
    };
    void incoming(const Bytes& report)
    {
        if (pending_ && DuziHIDPPReply::classify(report, pending_->feature, pending_->functionAndID) == DuziHIDPPReply::Kind::answer) {
            return finish(report);
        }
        // A refusal gives the caller the same empty reply as a time-out.
        if (pending_ && DuziHIDPPReply::classify(report, pending_->feature, pending_->functionAndID) == DuziHIDPPReply::Kind::refusal) {
            return finish(std::nullopt);
        }
        // Whatever the pending request does not claim is kept here for the tests: events, notices,
        // a second responder's replies and foreign traffic.
        unmatched.push_back(report);
    }
    void finish(std::optional<Bytes> reply)
    {
        // The callback is moved out and the entry cleared before the call, because the callback
        // may issue the next request; a later reset would wipe that one.
        auto done = std::move(pending_->reply);
        pending_.reset();
        done(std::move(reply));
    }

    FakeScheduler& scheduler_;
    SimulatedHidppDevice& device_;
    DuziSoftwareIDPool pool_;
    std::optional<Pending> pending_;
    std::optional<std::uint8_t> setIndex_;
    int token_ = 0;
};

// The member order matters: the device takes a reference to the clock, and the link takes
// references to both, so they must be built in this order.
struct Bed {
    FakeScheduler clock;
    SimulatedHidppDevice device{clock};
    std::shared_ptr<SimulatedTransport> link = std::make_shared<SimulatedTransport>(clock, device);

    std::optional<DuziFeatureResult> confirm(std::uint16_t feature)
    {
        // The callback writes to this local by reference, so it has to run within the 10 simulated
        // seconds below. If it does not, the result stays empty and the comparison in the test
        // fails.
        std::optional<DuziFeatureResult> result;
        DuziFeatureConfirmation::confirm(feature, link, [&](DuziFeatureResult r) { result = r; });
        clock.advance(10);
        return result;
    }
    std::optional<Bytes> ask(std::uint8_t feature, std::uint8_t function, Bytes parameters)
    {
        std::optional<Bytes> reply;
        bool called = false;
        link->request(feature, function, std::move(parameters), [&](std::optional<Bytes> r) {
            reply = std::move(r);
            called = true;
        });
        // One second is longer than the 0.5 s time-out, so even an unanswered request has called
        // back by now. The called flag tells an empty reply from no callback at all.
        clock.advance(1);
        EXPECT_TRUE(called);
        return reply;
    }
};

TEST(SimulatedHidppDevice, AnswersLookUpsControlsAndWheels)
{
    Bed bed;
    // The expected numbers are positions in the default table; 0x1814 is not in it, so the root
    // answers 0 for it.
    EXPECT_EQ(bed.confirm(0x1B04), DuziFeatureResult::present(3));
    EXPECT_EQ(bed.confirm(0x2121), DuziFeatureResult::present(5));
    EXPECT_EQ(bed.confirm(0x1814), DuziFeatureResult::absent());

    EXPECT_EQ(bed.ask(3, 0, {})->at(4), 5); // five controls
    // Position 3 in the control list is 0x00C3; its id is read from bytes 4 and 5 and its flags
    // from byte 8.
    auto info = bed.ask(3, 1, {3});
    EXPECT_EQ((Bytes{info->at(4), info->at(5), info->at(8)}), (Bytes{0x00, 0xC3, 0x30}));
    EXPECT_FALSE(bed.ask(3, 1, {9})); // refused: no such control

    EXPECT_TRUE(bed.ask(3, 3, {0x00, 0xC3, 0x03, 0, 0}));
    EXPECT_TRUE(bed.device.control(0xC3)->diverted);
    EXPECT_EQ(bed.ask(3, 2, {0x00, 0xC3})->at(6), 0x01);

    ASSERT_TRUE(bed.device.hold({0xC3, 0x50})); // 0x50 is not diverted: only C3 is named
    bed.clock.advance(0.01);
    ASSERT_EQ(bed.link->unmatched.size(), 1u);
    EXPECT_EQ(Bytes(bed.link->unmatched[0].begin(), bed.link->unmatched[0].begin() + 8),
              (Bytes{0x11, 0xFF, 0x03, 0x00, 0x00, 0xC3, 0x00, 0x00}));
    EXPECT_FALSE(bed.device.hold({0x50}));

    EXPECT_TRUE(bed.ask(4, 1, {1, 0, 0}));
    EXPECT_EQ(bed.device.ratchetMode, 1);
    EXPECT_TRUE(bed.ask(5, 2, {0x00}));
    EXPECT_EQ(bed.ask(5, 1, {})->at(4), 0x00);
    // Function 1 only read the mode, so the single write of function 2 is counted.
    EXPECT_EQ(bed.device.writesTo(0x2121, 2).size(), 1u);
}

TEST(SimulatedHidppDevice, FaultsShowAsTheBookkeepingExpects)
{
    Bed bed;
    // The two faults take different ways to the same result: a dropped reply ends in the 0.5 s
    // time-out, a failed write calls back immediately.
    bed.device.dropReplies = 1;
    EXPECT_EQ(bed.confirm(0x1B04), DuziFeatureResult::unconfirmed("no-answer"));
    bed.device.failWrites = 1;
    EXPECT_EQ(bed.confirm(0x1B04), DuziFeatureResult::unconfirmed("no-answer"));

    // The kernel driver's traffic (id 1) reaches us but is never taken for an answer.
    bed.device.kernelRequest(3, 0, {});
    bed.clock.advance(0.1);
    ASSERT_EQ(bed.link->unmatched.size(), 1u);
    for (int id = 2; id <= 15; ++id) {
        EXPECT_EQ(DuziHIDPPReply::classify(bed.link->unmatched[0], 3, std::uint8_t(id)), DuziHIDPPReply::Kind::other);
    }

    // A second responder with another table answers the same header with other contents.
    bed.link->unmatched.clear();
    // The tables disagree on 0x1B04: the device has it at index 3, the twin at 2. The device's
    // reply arrives first and is taken, which leaves the twin's unmatched.
    bed.device.secondResponder = std::vector<std::uint16_t>{0x0000, 0x0001, 0x1B04};
    auto first = bed.ask(0, 0, {0x1B, 0x04});
    bed.clock.advance(0.1);
    ASSERT_TRUE(first);
    ASSERT_EQ(bed.link->unmatched.size(), 1u);
    DuziTwinWatch twins;
    // The accepted reply has to be recorded first, as the conflict is judged against it:
    // claimedIndex is the 3 it named, not the twin's 2.
    twins.record(*first, bed.clock.now());
    auto conflict = twins.conflict(bed.link->unmatched[0], bed.clock.now());
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->claimedIndex, 3);
    bed.device.secondResponder.reset();

    // A reset gives every diversion up and moves the features.
    bed.device.controls[3].diverted = true;
    bed.device.reset(std::vector<std::uint16_t>{0x0000, 0x0001, 0x2110, 0x2121, 0x1B04});
    EXPECT_FALSE(bed.device.control(0xC3)->diverted);
    EXPECT_EQ(bed.ask(0, 0, {0x1B, 0x04})->at(4), 4);

    // Short replies and the old error style.
    bed.device.shortReplies = true;
    EXPECT_EQ(bed.ask(0, 0, {0x1B, 0x04})->size(), 7u);
    bed.device.oldStyleErrors = true;
    bed.link->unmatched.clear();
    // Index 9 is beyond the five-entry table. The old-style error ends up unmatched and does not
    // finish the request, so the empty reply here comes from the time-out.
    EXPECT_FALSE(bed.ask(9, 0, {}));
    ASSERT_EQ(bed.link->unmatched.size(), 1u);
    EXPECT_EQ(bed.link->unmatched[0][2], 0x8F);

    bed.device.connectionNotice(true);
    bed.clock.advance(0.01);
    // The old-style error is still in the list, so the notice is the last entry.
    EXPECT_EQ(bed.link->unmatched.back()[2], 0x41);
}

} // namespace
} // namespace vorn::testing
