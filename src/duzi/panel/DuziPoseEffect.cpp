#include "duzi/panel/DuziPoseEffect.h"

#include <numbers>

namespace vorn {

DuziAffine DuziPoseEffect::transform(DuziSize bounds) const
{
    return transform(pose, anchor.in(bounds), DuziUnitPoint::center().in(bounds));
}

DuziAffine DuziPoseEffect::transform(const DuziPose& pose, DuziPoint anchor, DuziPoint centre)
{
    const DuziAffine scaled = DuziAffine::about(anchor, DuziAffine::scaling(pose.scale, pose.scale));
    const DuziAffine turned = DuziAffine::about(centre, DuziAffine::rotation(pose.rotation * std::numbers::pi / 180));
    return DuziAffine::translation(0, pose.rise).after(turned).after(scaled);
}

} // namespace vorn
