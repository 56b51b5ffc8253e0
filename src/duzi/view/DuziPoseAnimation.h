#pragma once
// A DuziPose animates component by component (scale, rotation, rise, blur, flash, opacity).

#include "duzi/designs/DuziPose.h"
#include "toolkit/animation/Animatable.h"

namespace vorn {

template <>
struct Animatable<DuziPose> {
    static constexpr std::size_t count = 6;
    static std::array<double, 6> components(const DuziPose& p)
    {
        return {p.scale, p.rotation, p.rise, p.blur, p.flash, p.opacity};
    }
    static DuziPose fromComponents(const std::array<double, 6>& c) { return {c[0], c[1], c[2], c[3], c[4], c[5]}; }
};

} // namespace vorn

#include "duzi/panel/DuziPoseEffect.h"
#include "toolkit/animation/Animated.h"
#include "toolkit/animation/Transaction.h"
#include "toolkit/layer/AffineTransform.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace vorn {

// Moves a drawn pose to `target` when the target changed: from the moment `since` with `transaction`
// (the change that moved the target), then returns the pose at `t`.
inline DuziPose followPose(Animated<DuziPose>& pose, const DuziPose& target, double since,
                           const Transaction& transaction, double t)
{
    if (!(pose.target() == target)) pose.set(target, std::min(since, t), transaction);
    return pose.value(t);
}

// Shows content in a pose: scaled about `anchor`, turned about `centre`, moved down by the rise.
inline AffineTransform poseTransform(const DuziPose& pose, Vec2 anchor, Vec2 centre)
{
    const DuziAffine m = DuziPoseEffect::transform(pose, {anchor.x, anchor.y}, {centre.x, centre.y});
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

} // namespace vorn
