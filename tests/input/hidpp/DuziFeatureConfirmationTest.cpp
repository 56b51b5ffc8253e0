/*
 * Tests how a feature's index is confirmed over HID++, how failed attempts are spaced out, and how
 * a pursuit drops results that arrive after a reset. A scripted transport stands in for the
 * device: it records a request, takes the next scripted answer and replies at once, or queues the
 * reply when told to hold. The confirmation tests fill the script, go through `run` for a single
 * result, then compare that result and what the transport recorded. The slot test passes times in
 * by hand, and the pursuit test uses held replies to look at a run while it is still asking.
 */
#include "input/hidpp/DuziFeatureConfirmation.h"

#include "input/hidpp/DuziSoftwareID.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Answer = std::optional<Bytes>;

// One recorded request. The defaulted equality lets a whole conversation be compared with a
// literal list.
struct Sent {
    std::uint8_t feature, function;
    Bytes parameters;
    bool operator==(const Sent&) const = default;
};

// Answers requests from a script, in order. A script entry is the reply's parameters, or nothing
// for a request that gets no answer. With `hold` set, replies wait for `release()`.
class ScriptedTransport final : public DuziHIDPPTransport {
public:
    std::deque<std::optional<Bytes>> script;
    std::vector<Sent> sent;
    std::vector<std::uint8_t> trusted, distrusted;
    // The learned feature set index lives in the transport, so it outlasts a single confirmation.
    // Presetting it skips the three questions that learn it.
    std::optional<std::uint8_t> setIndex;
    bool refuseTrust = false;
    bool hold = false;
    int collisionOrder = 0;
    // Runs after the request is recorded and before it is answered, so the hook finds the current
    // request already counted in `sent`.
    std::function<void()> onRequest;
    std::function<std::optional<Bytes>(const Sent&)> answerer; // used once the script runs out
    std::deque<std::function<void()>> held;

    void trustIndex(std::uint8_t index) override { trusted.push_back(index); }
    bool trustFeature(std::uint8_t index, std::uint16_t feature, std::optional<std::uint8_t> via) override
    {
        return !refuseTrust && DuziHIDPPTransport::trustFeature(index, feature, via);
    }
    void distrust(std::uint8_t index) override { distrusted.push_back(index); }
    int lastCollisionOrder() const override { return collisionOrder; }
    std::optional<std::uint8_t> featureSetIndex() const override { return setIndex; }
    void setFeatureSetIndex(std::optional<std::uint8_t> index) override { setIndex = index; }

    // Takes one script entry per request. With the script empty and no answerer, the reply carries
    // no answer, just as for a scripted silence.
    void request(std::uint8_t feature, std::uint8_t function, Bytes parameters, Reply reply) override
    {
        sent.push_back({feature, function, parameters});
        if (onRequest) {
            onRequest();
        }
        Answer answer;
        if (script.empty() && answerer) {
            // The generated answer goes through the script so that it gets the same header and
            // padding as a scripted one.
            script.push_back(answerer(sent.back()));
        }
        if (!script.empty()) {
            if (auto parameters = script.front()) {
                // Four header bytes come before the parameters. The function sits in the high
                // nibble of the fourth, so function 1 gives 0x12.
                Bytes report{0x11, 0xFF, feature, std::uint8_t(function << 4 | 0x02)};
                report.insert(report.end(), parameters->begin(), parameters->end());
                // A reply with parameters is padded to 20 bytes: `index(5)` makes 5 bytes and
                // gains 15 zeros. An empty one stays at 4 bytes, which is how the table below
                // produces a short reply.
                if (report.size() < 20 && parameters->size() > 0) {
                    report.resize(20, 0);
                }
                answer = report;
            }
            // Popped before replying, because the reply may send the next request from inside this
            // call and that one must find its own entry in front.
            script.pop_front();
        }
        if (hold) {
            held.push_back([reply, answer] { reply(answer); });
        } else {
            reply(answer);
        }
    }
    void release()
    {
        // A reply can queue the next request's reply, so the loop runs until nothing is held and
        // one call can finish a whole conversation. The entry is removed before it is called for
        // the same reason.
        while (!held.empty()) {
            auto next = held.front();
            held.pop_front();
            next();
        }
    }
};

Answer index(std::uint8_t i) { return Bytes{i}; }
// High byte first: 0x2110 becomes 0x21, 0x10.
Answer id(std::uint16_t feature) { return Bytes{std::uint8_t(feature >> 8), std::uint8_t(feature & 0xFF)}; }
const Answer none = std::nullopt;

// Needs a transport with `hold` off: the callback refers to locals of this function, so the result
// must arrive before `confirm` returns.
DuziFeatureResult run(const std::shared_ptr<ScriptedTransport>& link, std::uint16_t feature = 0x2110)
{
    std::optional<DuziFeatureResult> result;
    int calls = 0;
    DuziFeatureConfirmation::confirm(feature, link, [&](DuziFeatureResult r) {
        result = r;
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    return result.value_or(DuziFeatureResult::unconfirmed("never called"));
}

TEST(DuziFeatureConfirmation, LearnsTheFeatureSetThenConfirmsTheFeatureOnTheWire)
{
    auto link = std::make_shared<ScriptedTransport>();
    // Two matching index answers, then the feature set is asked which id sits at that index. The
    // first three entries do this for the feature set itself (index 1, id 0x0001), the last three
    // for 0x2110 at index 5.
    link->script = {index(1), index(1), id(0x0001), index(5), index(5), id(0x2110)};
    EXPECT_EQ(run(link), DuziFeatureResult::present(5));
    EXPECT_EQ(link->sent, (std::vector<Sent>{{0, 0, {0x00, 0x01}}, {0, 0, {0x00, 0x01}}, {1, 1, {1}},
                                             {0, 0, {0x21, 0x10}}, {0, 0, {0x21, 0x10}}, {1, 1, {5}}}));
    EXPECT_EQ(link->setIndex, 1);
    EXPECT_EQ(link->trusted, (std::vector<std::uint8_t>{1, 5}));

    // The feature set, once learned, is not asked for again.
    link->sent.clear();
    link->script = {index(7), index(7), id(0x2121)};
    EXPECT_EQ(run(link, 0x2121), DuziFeatureResult::present(7));
    EXPECT_EQ(link->sent.size(), 3u);
}

TEST(DuziFeatureConfirmation, EveryWayItFails)
{
    const struct {
        const char* name;
        // Rows that get past the feature set start with `index(1), index(1), id(1)`; what follows
        // concerns 0x2110. Two answers of 5 agree, while 5 then 6 fails without a third question.
        // Index 0 means not there, and for the feature itself it takes three of them: 0, 0, 0 is
        // absent, but 0, 0, 4 is a disagreement.
        std::vector<Answer> script;
        DuziFeatureResult result;
        std::vector<std::uint8_t> distrusted;
        // The refusal comes after the two index answers and before the id is read, so that row
        // scripts just two answers.
        bool refuseTrust = false;
    } cases[] = {
        {"no feature set", {index(0), index(0)}, DuziFeatureResult::unconfirmed("no-feature-set"), {}},
        {"feature set silent", {none}, DuziFeatureResult::unconfirmed("no-answer"), {}},
        {"second answer missing", {index(1), none}, DuziFeatureResult::unconfirmed("no-answer"), {}},
        {"short reply counts as none", {Bytes{}}, DuziFeatureResult::unconfirmed("no-answer"), {}},
        {"feature set names another feature", {index(1), index(1), id(0x1B04)}, DuziFeatureResult::unconfirmed("feature-set-mismatch"), {1}},
        {"feature set refused", {index(1), index(1)}, DuziFeatureResult::unconfirmed("identity-conflict"), {}, true},
        {"answers disagree", {index(1), index(1), id(1), index(5), index(6)}, DuziFeatureResult::unconfirmed("answers-disagree"), {}},
        {"absent three times", {index(1), index(1), id(1), index(0), index(0), index(0)}, DuziFeatureResult::absent(), {}},
        {"absent, then an index", {index(1), index(1), id(1), index(0), index(0), index(4)}, DuziFeatureResult::unconfirmed("answers-disagree"), {}},
        {"third answer missing", {index(1), index(1), id(1), index(0), index(0), none}, DuziFeatureResult::unconfirmed("no-answer"), {}},
        {"index is the feature set", {index(1), index(1), id(1), index(1), index(1)}, DuziFeatureResult::unconfirmed("index-is-feature-set"), {}},
        {"feature set names another id", {index(1), index(1), id(1), index(5), index(5), id(0x2121)}, DuziFeatureResult::unconfirmed("id-mismatch"), {}},
        {"feature id missing", {index(1), index(1), id(1), index(5), index(5), none}, DuziFeatureResult::unconfirmed("no-answer"), {}},
    };
    for (const auto& c : cases) {
        auto link = std::make_shared<ScriptedTransport>();
        link->script.assign(c.script.begin(), c.script.end());
        link->refuseTrust = c.refuseTrust;
        EXPECT_EQ(run(link), c.result) << c.name;
        EXPECT_EQ(link->distrusted, c.distrusted) << c.name;
        // A leftover entry means the run stopped earlier than the row describes, even if the
        // result happens to match.
        EXPECT_TRUE(link->script.empty()) << c.name << ": asked fewer questions than scripted";
        // Two matching index answers are not enough to store the feature set index; its id must
        // read back correctly too.
        if (c.result.reason == "feature-set-mismatch" || c.result.reason == "no-feature-set") {
            EXPECT_FALSE(link->setIndex) << c.name;
        }
    }

    // A learned feature set stays learned when the feature itself fails.
    auto link = std::make_shared<ScriptedTransport>();
    link->script = {index(1), index(1), id(1), none};
    EXPECT_EQ(run(link), DuziFeatureResult::unconfirmed("no-answer"));
    EXPECT_EQ(link->setIndex, 1);
}

TEST(DuziFeatureConfirmation, ACollisionDuringTheRunWithdrawsEvenAGoodIndex)
{
    auto link = std::make_shared<ScriptedTransport>();
    link->script = {index(1), index(1), id(1), index(5), index(5), id(0x2110)};
    link->onRequest = [&] {
        // The fourth request is the first one about 0x2110, after three for the feature set, so
        // the collision falls inside the run. The later answers are all good, yet index 5 is
        // withdrawn.
        if (link->sent.size() == 4) {
            link->collisionOrder = DuziOrder::next();
        }
    };
    EXPECT_EQ(run(link), DuziFeatureResult::unconfirmed("collision-detected"));
    EXPECT_EQ(link->distrusted, (std::vector<std::uint8_t>{5}));

    // A collision from before the run does not count.
    link->onRequest = nullptr;
    link->distrusted.clear();
    // `collisionOrder` keeps its value from the run before. Three answers are enough because the
    // feature set index survived that collision.
    link->script = {index(5), index(5), id(0x2110)};
    EXPECT_EQ(run(link), DuziFeatureResult::present(5));
}

TEST(DuziFeatureSlot, UnconfirmedAttemptsBackOff)
{
    DuziFeatureSlot slot;
    EXPECT_TRUE(slot.isDue(0));
    // Each attempt is made at the moment the previous one allowed. The waits are 30, 30, 60, 120,
    // 300 and 300 seconds, so they stop growing at 300.
    const double at[] = {0, 30, 60, 120, 240, 540};
    const double next[] = {30, 60, 120, 240, 540, 840};
    for (int i = 0; i < 6; ++i) {
        slot.record(DuziFeatureResult::unconfirmed("no-answer"), at[i]);
        EXPECT_DOUBLE_EQ(slot.nextAttemptAt, next[i]);
        EXPECT_FALSE(slot.isDue(next[i] - 0.1));
        EXPECT_TRUE(slot.isDue(next[i]));
    }
    EXPECT_EQ(slot.lastReason, "no-answer");

    slot.record(DuziFeatureResult::present(4), 900);
    EXPECT_EQ(slot.index(), 4);
    EXPECT_EQ(slot.unconfirmedCount, 0);
    const DuziFeatureSlot present = slot;
    slot.record(DuziFeatureResult::unconfirmed("busy"), 901);
    // Once present, a slot ignores an unconfirmed result entirely: the whole slot is compared,
    // including its reason and times.
    EXPECT_EQ(slot, present);
    EXPECT_FALSE(slot.isDue(10000));

    slot.forget("revoked", 1000);
    EXPECT_EQ(slot.index(), 0);
    // Forgetting counts as a first failure, so the wait starts again at 30 seconds: 1000 becomes
    // 1030.
    EXPECT_EQ(slot.unconfirmedCount, 1);
    EXPECT_TRUE(slot.isDue(1030));

    DuziFeatureSlot absent;
    absent.record(DuziFeatureResult::absent(), 0);
    absent.forget("revoked", 0); // only a present slot forgets
    EXPECT_EQ(absent.state, DuziFeatureSlot::State::absent);
    EXPECT_FALSE(absent.isDue(1e9));
}

TEST(DuziFeaturePursuit, StartsWhenIdleAndDueAndDropsResultsAfterAReset)
{
    double now = 0;
    auto pursuit = DuziFeaturePursuit::make(0x2110, [&] { return now; });
    auto link = std::make_shared<ScriptedTransport>();
    link->hold = true;
    link->setIndex = 1;
    link->script = {index(5), index(5), id(0x2110)};
    std::vector<DuziFeatureResult> results;
    auto collect = [&](DuziFeatureResult r) { results.push_back(r); };

    EXPECT_FALSE(pursuit->tick(link, false, collect)); // busy link
    EXPECT_TRUE(link->sent.empty());
    EXPECT_TRUE(pursuit->tick(link, true, collect));
    EXPECT_TRUE(pursuit->asking());
    EXPECT_FALSE(pursuit->tick(link, true, collect));
    // An attempt made while another is asking reports busy at once and leaves the running one to
    // finish with index 5.
    pursuit->attempt(link, collect);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], DuziFeatureResult::unconfirmed("busy"));
    link->release();
    link->release();
    link->release();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], DuziFeatureResult::present(5));
    EXPECT_EQ(pursuit->index(), 5);
    EXPECT_FALSE(pursuit->asking());

    // A reset while asking: the late result reaches nobody, and a new attempt may start at once.
    link->answerer = [](const Sent& request) -> std::optional<Bytes> {
        // Answers by request instead of by order, since the questions of two overlapping runs are
        // mixed here.
        return request.feature == 0 ? *index(7) : *id(0x2110);
    };
    pursuit->reset();
    pursuit->attempt(link, collect);
    pursuit->reset();
    EXPECT_FALSE(pursuit->asking());
    std::size_t before = link->sent.size();
    pursuit->attempt(link, collect);
    // The new run sends its first question although the old run's reply is still held.
    EXPECT_EQ(link->sent.size(), before + 1);
    link->release();
    ASSERT_EQ(results.size(), 3u); // both runs finished; only the second one reported
    EXPECT_EQ(results[2], DuziFeatureResult::present(7));
    EXPECT_EQ(pursuit->index(), 7);
}

} // namespace
} // namespace vorn
