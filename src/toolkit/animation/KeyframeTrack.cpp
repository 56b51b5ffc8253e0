#include "toolkit/animation/KeyframeTrack.h"

#include <algorithm>
#include <cstddef>

namespace vorn {

namespace {

// Cubic Hermite interpolation on the unit interval.
double hermite(double p0, double m0, double p1, double m1, double u)
{
    const double u2 = u * u;
    const double u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
}

double hermiteSlope(double p0, double m0, double p1, double m1, double u)
{
    const double u2 = u * u;
    return (6 * u2 - 6 * u) * p0 + (3 * u2 - 4 * u + 1) * m0 + (-6 * u2 + 6 * u) * p1 + (3 * u2 - 2 * u) * m1;
}

} // namespace

double KeyframeTrack::duration() const
{
    double total = 0;
    for (const Keyframe& keyframe : keyframes)
        total += keyframe.duration > 0 ? keyframe.duration : 0;
    return total;
}

double KeyframeTrack::value(double time) const
{
    double value = initial;
    double velocity = 0; // per second, carried into springs and cubic tangents
    double start = 0;
    for (std::size_t i = 0; i < keyframes.size(); ++i) {
        const Keyframe& keyframe = keyframes[i];
        const double length = keyframe.duration > 0 ? keyframe.duration : 0;
        const bool inside = time < start + length;
        const double local = std::min(std::max(time - start, 0.0), length);
        if (time < start)
            return value;
        switch (keyframe.kind) {
        case Keyframe::Kind::move:
            value = keyframe.value;
            velocity = 0;
            if (inside)
                return value;
            break;
        case Keyframe::Kind::linear: {
            const double share = length > 0 ? local / length : 1;
            const double from = value;
            value = from + (keyframe.value - from) * keyframe.curve.value(share);
            if (inside)
                return value;
            velocity = length > 0 ? (keyframe.value - from) * keyframe.curve.slope(1) / length : 0;
            value = keyframe.value;
            break;
        }
        case Keyframe::Kind::cubic: {
            // Catmull-Rom tangents: the incoming velocity at the start, the chord through the
            // neighbours at the end (the last keyframe ends at rest unless a cubic follows).
            const double from = value;
            const double to = keyframe.value;
            double endSlope = 0;
            if (i + 1 < keyframes.size() && keyframes[i + 1].kind == Keyframe::Kind::cubic) {
                const double next = keyframes[i + 1].value;
                const double span = length + (keyframes[i + 1].duration > 0 ? keyframes[i + 1].duration : 0);
                endSlope = span > 0 ? (next - from) / span : 0;
            }
            if (!(length > 0)) {
                value = to;
                velocity = endSlope;
                break;
            }
            const double u = local / length;
            const double m0 = velocity * length;
            const double m1 = endSlope * length;
            if (inside)
                return hermite(from, m0, to, m1, u);
            value = to;
            velocity = hermiteSlope(from, m0, to, m1, 1) / length;
            break;
        }
        case Keyframe::Kind::spring: {
            const SpringState state = keyframe.spring.evolve({value - keyframe.value, velocity}, local);
            if (inside)
                return keyframe.value + state.displacement;
            value = keyframe.value + state.displacement;
            velocity = state.velocity;
            break;
        }
        }
        start += length;
    }
    return value;
}

} // namespace vorn
