#pragma once
// The user's tuning of one design's motion: on or off, longer or shorter, seats further apart or
// closer together in time, springs with more or less overshoot.


#include <functional>

namespace vorn {

struct DuziClosedRange {
    double lower;
    double upper;
    double clamp(double value) const { return value < lower ? lower : (value > upper ? upper : value); }
    bool contains(double value) const { return value >= lower && value <= upper; }
};

struct DuziDesignTuning {
    bool isOn = true;
    double length = 1;
    double stagger = 1;
    double overshoot = 1;

    static constexpr DuziClosedRange lengthRange{0.3, 2.5};
    static constexpr DuziClosedRange staggerRange{0, 2};
    static constexpr DuziClosedRange overshootRange{0, 1.6};

    static constexpr DuziDesignTuning standard() { return {}; }
    // Missing isOn reads as on, a missing number as 1; numbers are clamped to their ranges.

    friend bool operator==(const DuziDesignTuning&, const DuziDesignTuning&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziDesignTuning> {
    std::size_t operator()(const vorn::DuziDesignTuning& tuning) const noexcept;
};
