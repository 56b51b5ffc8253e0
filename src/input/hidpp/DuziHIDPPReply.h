#pragma once
// Judging incoming HID++ reports on a link.
//
// `DuziHIDPPReply` sorts a report against the request in flight: its answer, the device's refusal
// of it (the 0xFF error report), or something else. `DuziTwinWatch` remembers the replies of the
// last few seconds and notices when the same reply header comes back with other contents, the sign
// of a second responder; the conflict names the earlier claim it contradicts so that the trust that
// rested on it can be withdrawn. `DuziCollisionBackoff` makes a link wait, longer each time, before
// it tries again after contradicting replies.
//
// Report layout: report id, device index, feature index, function << 4 | software id, parameters.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vorn {

namespace DuziHIDPPReply {
inline constexpr std::uint8_t deviceIndex = 0xFF;

enum class Kind { answer, refusal, other };

// `ownIndex` is the device index of the node the report came through: 0xFF for corded, direct and
// Bluetooth devices, the receiver slot (1…6) for a paired one. Either is accepted.
Kind classify(std::span<const std::uint8_t> report, std::uint8_t feature, std::uint8_t functionAndID,
              std::uint8_t ownIndex = deviceIndex);
} // namespace DuziHIDPPReply

class DuziTwinWatch {
public:
    static constexpr std::size_t capacity = 256;
    static constexpr double memory = 0.75 + 2.5; // index settle time + 2.5 s

    struct Conflict {
        int order = 0;
        std::uint8_t feature = 0;
        std::uint8_t functionAndID = 0;
        std::optional<std::uint8_t> claimedIndex;
        std::optional<std::uint16_t> claimedFeatureID;
        bool operator==(const Conflict&) const = default;
    };

    std::size_t count() const { return recent.size(); }
    void record(std::span<const std::uint8_t> report, double now);
    std::optional<Conflict> conflict(std::span<const std::uint8_t> report, double now) const;
    bool conflicts(std::span<const std::uint8_t> report, double now) const { return conflict(report, now).has_value(); }
    void reset() { recent.clear(); }

    bool operator==(const DuziTwinWatch&) const = default;

private:
    struct Entry {
        std::uint8_t device = 0;
        std::uint8_t feature = 0;
        std::uint8_t third = 0;
        std::array<std::uint8_t, 16> payload{};
        double at = 0;
        int order = 0;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> recent; // oldest first, at most one per key
};

struct DuziCollisionBackoff {
    static constexpr std::array<double, 5> waits{2, 5, 15, 60, 300};

    int failures = 0;
    double notBefore = 0;

    static bool isContradiction(std::string_view reason);
    void record(std::optional<std::string_view> reason, double now);
    bool mayStart(double now) const { return now >= notBefore; }
    void clear() { *this = {}; }

    bool operator==(const DuziCollisionBackoff&) const = default;
};

} // namespace vorn
