#include "input/hidpp/DuziFeatureConfirmation.h"

#include "input/hidpp/DuziSoftwareID.h"

#include <algorithm>

namespace vorn {

namespace {

using Answer = std::optional<std::vector<std::uint8_t>>;

// A reply counts as an answer only when present and long enough to hold its first parameters.
bool answered(const Answer& reply) { return reply && reply->size() > 6; }

// One confirmation: a chain of strictly sequential requests, each sent from the reply of the one
// before. It keeps itself alive through the reply handlers it hands to the transport.
class Run : public std::enable_shared_from_this<Run> {
public:
    Run(std::uint16_t feature, std::weak_ptr<DuziHIDPPTransport> transport, DuziFeatureConfirmation::Done done)
        : feature_(feature), transport_(std::move(transport)), done_(std::move(done)), start_(DuziOrder::next())
    {}

    void begin()
    {
        auto link = transport_.lock();
        if (!link) {
            return fail("no-answer");
        }
        if (link->featureSetIndex()) {
            return askForFeature();
        }
        askTwice(DuziFeatureConfirmation::featureSetID, [self = shared_from_this()](std::uint8_t set) { self->checkFeatureSet(set); });
    }

private:
    template <typename Next>
    void send(std::uint8_t index, std::uint8_t function, std::vector<std::uint8_t> parameters, Next next)
    {
        auto link = transport_.lock();
        if (!link) {
            return fail("no-answer");
        }
        link->request(index, function, std::move(parameters), [self = shared_from_this(), next](Answer reply) { next(*self, reply); });
    }

    void getFeature(std::uint16_t id, std::function<void(Run&, const Answer&)> next)
    {
        send(0x00, 0, {std::uint8_t(id >> 8), std::uint8_t(id & 0xFF)}, std::move(next));
    }

    // Asks the root twice for `id`; `onIndex` gets the index when both answers agree.
    void askTwice(std::uint16_t id, std::function<void(std::uint8_t)> onIndex)
    {
        getFeature(id, [id, onIndex](Run& run, const Answer& first) {
            if (!answered(first)) {
                return run.fail("no-answer");
            }
            std::uint8_t firstIndex = (*first)[4];
            run.getFeature(id, [firstIndex, onIndex](Run& again, const Answer& second) {
                if (!answered(second)) {
                    return again.fail("no-answer");
                }
                if ((*second)[4] != firstIndex) {
                    return again.fail("answers-disagree");
                }
                onIndex(firstIndex);
            });
        });
    }

    void checkFeatureSet(std::uint8_t set)
    {
        if (set == 0) {
            return fail("no-feature-set");
        }
        auto link = transport_.lock();
        if (!link) {
            return fail("no-answer");
        }
        if (!link->trustFeature(set, DuziFeatureConfirmation::featureSetID, std::nullopt)) {
            return fail("identity-conflict");
        }
        send(set, 1, {set}, [set](Run& run, const Answer& reply) {
            if (!answered(reply)) {
                return run.fail("no-answer");
            }
            auto link = run.transport_.lock();
            if (!link) {
                return run.fail("no-answer");
            }
            if (featureIDOf(*reply) != DuziFeatureConfirmation::featureSetID) {
                link->distrust(set);
                return run.fail("feature-set-mismatch");
            }
            link->setFeatureSetIndex(set);
            run.askForFeature();
        });
    }

    void askForFeature()
    {
        askTwice(feature_, [self = shared_from_this()](std::uint8_t index) { self->checkIndex(index); });
    }

    void checkIndex(std::uint8_t index)
    {
        auto link = transport_.lock();
        if (!link) {
            return fail("no-answer");
        }
        std::uint8_t set = link->featureSetIndex().value_or(0);
        if (index == 0) {
            // Twice "not here": a third answer decides between absent and a disagreement.
            return getFeature(feature_, [](Run& run, const Answer& third) {
                if (!answered(third)) {
                    return run.fail("no-answer");
                }
                if ((*third)[4] == 0) {
                    return run.finish(DuziFeatureResult::absent());
                }
                run.fail("answers-disagree");
            });
        }
        if (index == set) {
            return fail("index-is-feature-set");
        }
        send(set, 1, {index}, [index, set](Run& run, const Answer& reply) {
            if (!answered(reply)) {
                return run.fail("no-answer");
            }
            if (featureIDOf(*reply) != run.feature_) {
                return run.fail("id-mismatch");
            }
            auto link = run.transport_.lock();
            if (!link || !link->trustFeature(index, run.feature_, set)) {
                return run.fail(link ? "identity-conflict" : "no-answer");
            }
            run.finish(DuziFeatureResult::present(index));
        });
    }

    static std::uint16_t featureIDOf(const std::vector<std::uint8_t>& reply)
    {
        return std::uint16_t(reply[4] << 8 | reply[5]);
    }

    void fail(std::string reason) { finish(DuziFeatureResult::unconfirmed(std::move(reason))); }

    void finish(DuziFeatureResult result)
    {
        if (!done_) {
            return;
        }
        // A collision on the link while we asked may have answered any of our questions.
        if (auto link = transport_.lock(); link && link->lastCollisionOrder() >= start_) {
            if (result.kind == DuziFeatureResult::Kind::present) {
                link->distrust(result.index);
            }
            result = DuziFeatureResult::unconfirmed("collision-detected");
        }
        auto done = std::move(done_);
        done_ = nullptr;
        done(std::move(result));
    }

    std::uint16_t feature_;
    std::weak_ptr<DuziHIDPPTransport> transport_;
    DuziFeatureConfirmation::Done done_;
    int start_;
};

} // namespace

namespace DuziFeatureConfirmation {
void confirm(std::uint16_t feature, const std::shared_ptr<DuziHIDPPTransport>& via, Done done)
{
    std::make_shared<Run>(feature, via, std::move(done))->begin();
}
} // namespace DuziFeatureConfirmation

void DuziFeatureSlot::record(const DuziFeatureResult& result, double now)
{
    switch (result.kind) {
    case DuziFeatureResult::Kind::present:
        state = State::present;
        presentIndex = result.index;
        unconfirmedCount = 0;
        lastReason.reset();
        break;
    case DuziFeatureResult::Kind::absent:
        state = State::absent;
        presentIndex = 0;
        unconfirmedCount = 0;
        lastReason.reset();
        break;
    case DuziFeatureResult::Kind::unconfirmed:
        if (state != State::unknown) {
            return;
        }
        ++unconfirmedCount;
        lastReason = result.reason;
        nextAttemptAt = now + backoff[std::size_t(std::min(unconfirmedCount - 1, 4))];
        break;
    }
}

void DuziFeatureSlot::forget(const std::string& reason, double now)
{
    if (state != State::present) {
        return;
    }
    state = State::unknown;
    presentIndex = 0;
    unconfirmedCount = 1;
    lastReason = reason;
    nextAttemptAt = now + 30;
}

std::shared_ptr<DuziFeaturePursuit> DuziFeaturePursuit::make(std::uint16_t featureID, Clock clock)
{
    return std::shared_ptr<DuziFeaturePursuit>(new DuziFeaturePursuit(featureID, std::move(clock)));
}

bool DuziFeaturePursuit::tick(const std::shared_ptr<DuziHIDPPTransport>& via, bool idle, DuziFeatureConfirmation::Done done)
{
    if (!idle || asking_ || !slot_.isDue(clock_())) {
        return false;
    }
    attempt(via, std::move(done));
    return true;
}

void DuziFeaturePursuit::attempt(const std::shared_ptr<DuziHIDPPTransport>& via, DuziFeatureConfirmation::Done done)
{
    if (asking_) {
        if (done) {
            done(DuziFeatureResult::unconfirmed("busy"));
        }
        return;
    }
    asking_ = true;
    int generation = generation_;
    std::weak_ptr<DuziFeaturePursuit> weak = weak_from_this();
    DuziFeatureConfirmation::confirm(feature_, via, [weak, generation, done = std::move(done)](DuziFeatureResult result) {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) {
            return;
        }
        self->asking_ = false;
        self->slot_.record(result, self->clock_());
        if (done) {
            done(std::move(result));
        }
    });
}

void DuziFeaturePursuit::reset()
{
    slot_.reset();
    asking_ = false;
    ++generation_;
}

} // namespace vorn
