#pragma once
// The style in which something comes into view or moves: a starting pose and a timing curve.

#include "model/DuziCaseNames.h"
#include "model/DuziTiming.h"

namespace vorn {

enum class DuziArrival { instant, fade, scale, spring, bloom, rise, turn, pop, drift };

template <>
struct DuziCaseNames<DuziArrival> {
    static constexpr std::array<std::string_view, 9> names{"instant", "fade", "scale", "spring", "bloom",
                                                           "rise", "turn", "pop", "drift"};
};

// The pose an element animates from to its resting state.
struct DuziArrivalPose {
    double startScale;    // scale factor
    double startOffset;   // points
    double startRotation; // degrees
    double startBlur;     // blur radius in points
};

std::string_view title(DuziArrival style);
const DuziArrivalPose& startPose(DuziArrival style);
inline double startScale(DuziArrival style) { return startPose(style).startScale; }
inline double startOffset(DuziArrival style) { return startPose(style).startOffset; }
inline double startRotation(DuziArrival style) { return startPose(style).startRotation; }
inline double startBlur(DuziArrival style) { return startPose(style).startBlur; }

// The curve of the style for a base duration in seconds; some styles stretch the duration.
DuziTiming timing(DuziArrival style, double duration);

} // namespace vorn
