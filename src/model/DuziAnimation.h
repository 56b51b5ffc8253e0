#pragma once
// One animation setting: whether it plays, its style and its base duration.

#include "model/DuziArrival.h"

#include <functional>
#include <optional>

namespace vorn {

struct DuziAnimation {
    bool isOn = true;
    DuziArrival style = DuziArrival::fade;
    double duration = 0.12; // seconds

    static constexpr DuziAnimation off() { return {false, DuziArrival::instant, 0}; }

    // The curve to animate with, or none for a change at once: with motion off, this animation off,
    // the instant style, or a duration too short to see (0.001 s or less).
    std::optional<DuziTiming> animation(bool enabled) const;
    // Whether the element grows into place (every style but instant and fade).
    bool scales(bool enabled) const;

    friend bool operator==(const DuziAnimation&, const DuziAnimation&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziAnimation> {
    std::size_t operator()(const vorn::DuziAnimation& animation) const noexcept;
};
