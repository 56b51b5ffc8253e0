#pragma once
// Finding a feature's index on a HID++ 2.0 device without trusting one answer. The root feature
// must name the same index twice in a row, and the feature set (0x0001) must name the same feature
// at that index. The outcome is the confirmed index, a confirmed absence, or an unconfirmed attempt
// with a short reason ("no-answer", "answers-disagree", ...).
//
// `DuziFeatureSlot` remembers the outcome for one feature and when to try again after an
// unconfirmed attempt; `DuziFeaturePursuit` starts confirmations when the link is idle and the slot
// is due, and drops a result that arrives after a reset.

#include "input/hidpp/DuziHIDPPTransport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct DuziFeatureResult {
    enum class Kind { present, unconfirmed, absent };
    Kind kind = Kind::unconfirmed;
    std::uint8_t index = 0;  // for present
    std::string reason;      // for unconfirmed

    static DuziFeatureResult present(std::uint8_t index) { return {Kind::present, index, {}}; }
    static DuziFeatureResult unconfirmed(std::string reason) { return {Kind::unconfirmed, 0, std::move(reason)}; }
    static DuziFeatureResult absent() { return {Kind::absent, 0, {}}; }
    bool isConfirmed() const { return kind != Kind::unconfirmed; }
    bool operator==(const DuziFeatureResult&) const = default;
};

namespace DuziFeatureConfirmation {
inline constexpr std::uint16_t featureSetID = 0x0001;
using Done = std::function<void(DuziFeatureResult)>;
// Calls `done` once, on the thread that delivers the replies.
void confirm(std::uint16_t feature, const std::shared_ptr<DuziHIDPPTransport>& via, Done done);
} // namespace DuziFeatureConfirmation

struct DuziFeatureSlot {
    enum class State { unknown, present, absent };
    static constexpr std::array<double, 5> backoff{30, 30, 60, 120, 300};

    State state = State::unknown;
    std::uint8_t presentIndex = 0; // meaningful when present
    int unconfirmedCount = 0;
    double nextAttemptAt = 0;
    std::optional<std::string> lastReason;

    std::uint8_t index() const { return state == State::present ? presentIndex : 0; }
    bool isDue(double now) const { return state == State::unknown && now >= nextAttemptAt; }
    void record(const DuziFeatureResult& result, double now);
    void reset() { *this = {}; }
    void forget(const std::string& reason, double now);

    bool operator==(const DuziFeatureSlot&) const = default;
};

class DuziFeaturePursuit : public std::enable_shared_from_this<DuziFeaturePursuit> {
public:
    using Clock = std::function<double()>;

    static std::shared_ptr<DuziFeaturePursuit> make(std::uint16_t featureID, Clock clock);

    std::uint16_t featureID() const { return feature_; }
    const DuziFeatureSlot& slot() const { return slot_; }
    bool asking() const { return asking_; }
    std::uint8_t index() const { return slot_.index(); }

    bool tick(const std::shared_ptr<DuziHIDPPTransport>& via, bool idle, DuziFeatureConfirmation::Done done);
    void attempt(const std::shared_ptr<DuziHIDPPTransport>& via, DuziFeatureConfirmation::Done done);
    void forget(const std::string& reason) { slot_.forget(reason, clock_()); }
    void reset();

private:
    DuziFeaturePursuit(std::uint16_t featureID, Clock clock) : feature_(featureID), clock_(std::move(clock)) {}

    std::uint16_t feature_;
    DuziFeatureSlot slot_;
    bool asking_ = false;
    Clock clock_;
    int generation_ = 0;
};

} // namespace vorn
