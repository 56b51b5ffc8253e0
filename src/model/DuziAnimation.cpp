#include "model/DuziAnimation.h"

#include "model/DuziHash.h"
#include "model/DuziObjectReader.h"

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

Json DuziAnimation::toJson() const
{
    Json json = Json::object();
    json["isOn"] = isOn;
    json["style"] = duziCaseJson(style);
    json["duration"] = duration;
    return json;
}

Decoded<DuziAnimation> DuziAnimation::fromJson(const Json& json)
{
    DuziAnimation animation; // on, fade, 0.12 for missing keys
    DuziObjectReader read(json);
    read.optional("isOn", animation.isOn).strictCase("style", animation.style).optional("duration", animation.duration);
    if (!read.ok()) return read.error();
    return animation;
}

} // namespace vorn

std::size_t std::hash<vorn::DuziAnimation>::operator()(const vorn::DuziAnimation& a) const noexcept
{
    return vorn::duziHashOf(a.isOn, a.style, a.duration);
}
