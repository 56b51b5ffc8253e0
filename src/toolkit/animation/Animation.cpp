#include "toolkit/animation/Animation.h"

#include <cmath>

namespace vorn {

Animation Animation::delayed(double seconds) const
{
    Animation copy = *this;
    copy.delay += seconds;
    return copy;
}

Animation Animation::speeded(double factor) const
{
    Animation copy = *this;
    copy.speed *= factor;
    return copy;
}

double Animation::localTime(double elapsed) const
{
    return elapsed * (speed > 0 ? speed : 1) - delay;
}

SpringState Animation::remaining(SpringState start, double elapsed) const
{
    const double time = localTime(elapsed);
    if (time < 0)
        return {start.displacement, 0}; // still waiting for its delay
    if (const Spring* motionSpring = spring()) {
        if (!(motionSpring->response > 0))
            return {0, 0};
        SpringState state = motionSpring->evolve(start, time);
        state.velocity *= speed > 0 ? speed : 1;
        return state;
    }
    const auto& curveMotion = std::get<CurveMotion>(motion);
    if (!(curveMotion.duration > 0) || time >= curveMotion.duration)
        return {0, 0};
    const double share = time / curveMotion.duration;
    return {start.displacement * (1 - curveMotion.curve.value(share)),
            -start.displacement * curveMotion.curve.slope(share) / curveMotion.duration * (speed > 0 ? speed : 1)};
}

double Animation::endTime(SpringState start, double tolerance) const
{
    const double pace = speed > 0 ? speed : 1;
    double local = 0;
    if (const Spring* motionSpring = spring())
        local = motionSpring->settlingDuration(start, tolerance);
    else
        local = std::max(std::get<CurveMotion>(motion).duration, 0.0);
    return (std::max(delay, 0.0) + local) / pace;
}

} // namespace vorn

std::size_t std::hash<vorn::Animation>::operator()(const vorn::Animation& animation) const noexcept
{
    std::size_t h = animation.motion.index();
    if (const auto* spring = animation.spring())
        h = h * 1099511628211ull ^ std::hash<vorn::Spring>()(*spring);
    else {
        const auto& curve = std::get<vorn::CurveMotion>(animation.motion);
        h = h * 1099511628211ull ^ std::hash<vorn::TimingCurve>()(curve.curve);
        h = h * 1099511628211ull ^ std::hash<double>()(curve.duration);
    }
    h = h * 1099511628211ull ^ std::hash<double>()(animation.delay);
    return h * 1099511628211ull ^ std::hash<double>()(animation.speed);
}
