#pragma once
// Which feature indexes of one HID++ link are confirmed and may be asked. A confirmed index gets a
// stamp (time, order number, feature id, the feature-set index it was confirmed through) and then
// settles for a moment before use. A request queued under one stamp is not sent once the index has
// been stamped again (the stamp's order is its epoch). When replies contradict each other, the
// stamps resting on the contradicted reply go, with every index confirmed through one of them.
// Index 0, the root feature, is always usable and never stamped.

#include "input/hidpp/DuziHIDPPReply.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

struct DuziIndexTrust {
    static constexpr double settle = 0.75;
    static constexpr std::uint16_t noFeature = 0xFFFF;

    struct Stamp {
        double at = 0;
        int collisions = 0;
        int order = 0;
        std::uint16_t feature = noFeature;
        std::optional<std::uint8_t> via;
        bool operator==(const Stamp&) const = default;
    };

    struct Access {
        enum class Kind { settling, allowed, refused, stale };
        Kind kind = Kind::refused;
        double until = 0; // for settling
        bool operator==(const Access&) const = default;
    };

    std::map<std::uint8_t, Stamp> stamps;

    int confirm(std::uint8_t index, double now, int collisions, std::uint16_t feature = noFeature,
                std::optional<std::uint8_t> via = std::nullopt);
    Access access(std::uint8_t index, double now, int collisions, std::optional<int> epoch = std::nullopt) const;
    std::optional<int> epoch(std::uint8_t index) const;
    std::optional<std::uint16_t> featureOf(std::uint8_t index) const;
    std::vector<std::uint8_t> revoke(std::uint8_t index);
    std::vector<std::uint8_t> revokeContradicted(const DuziTwinWatch::Conflict& conflict, std::optional<std::uint8_t> setIndex);
    void reset() { stamps.clear(); }

    bool operator==(const DuziIndexTrust&) const = default;
};

} // namespace vorn
