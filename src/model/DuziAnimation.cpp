#include "model/DuziAnimation.h"

#include "model/DuziHash.h"

namespace vorn {

std::optional<DuziTiming> DuziAnimation::animation(bool enabled) const
{
    if (!enabled || !isOn || style == DuziArrival::instant || !(duration > 0.001)) return std::nullopt;
    return timing(style, duration);
}

bool DuziAnimation::scales(bool enabled) const
{
    return enabled && isOn && style != DuziArrival::instant && style != DuziArrival::fade;
}



} // namespace vorn

std::size_t std::hash<vorn::DuziAnimation>::operator()(const vorn::DuziAnimation& a) const noexcept
{
    return vorn::duziHashOf(a.isOn, a.style, a.duration);
}
