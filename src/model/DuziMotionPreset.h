#pragma once
// A named set of styles and durations for every motion role.

#include "model/DuziArrival.h"
#include "model/DuziCaseNames.h"
#include "model/DuziMotionRole.h"

namespace vorn {

enum class DuziMotionPreset { subtle, smooth, lively, calm };

template <>
struct DuziCaseNames<DuziMotionPreset> {
    static constexpr std::array<std::string_view, 4> names{"subtle", "smooth", "lively", "calm"};
};

std::string_view title(DuziMotionPreset preset);
std::string_view summary(DuziMotionPreset preset);
// How much the preset stretches every role's base duration.
double durationFactor(DuziMotionPreset preset);
DuziArrival style(DuziMotionPreset preset, DuziMotionRole role);
// The role's base duration times the preset's factor, in seconds.
double duration(DuziMotionPreset preset, DuziMotionRole role);

} // namespace vorn
