#include "duzi/panel/DuziPoseEffect.h"

#include <numbers>

namespace vorn {

DuziAffine DuziPoseEffect::transform(DuziSize bounds) const
{
    const DuziAffine scaled = DuziAffine::about(anchor.in(bounds), DuziAffine::scaling(pose.scale, pose.scale));
    const DuziAffine turned = DuziAffine::about(DuziUnitPoint::center().in(bounds),
                                                DuziAffine::rotation(pose.rotation * std::numbers::pi / 180));
    return DuziAffine::translation(0, pose.rise).after(turned).after(scaled);
}

} // namespace vorn
