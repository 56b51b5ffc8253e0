#include "model/json/DuziAnimationJson.h"

#include "model/DuziHash.h"
#include "model/json/DuziObjectReader.h"

namespace vorn {

Json toJson(const DuziAnimation& value)
{
    Json json = Json::object();
    json["isOn"] = value.isOn;
    json["style"] = duziCaseJson(value.style);
    json["duration"] = value.duration;
    return json;
}
template <>
Decoded<DuziAnimation> fromJson<DuziAnimation>(const Json& json)
{
    DuziAnimation animation; // on, fade, 0.12 for missing keys
    DuziObjectReader read(json);
    read.optional("isOn", animation.isOn).strictCase("style", animation.style).optional("duration", animation.duration);
    if (!read.ok()) return read.error();
    return animation;
}
} // namespace vorn
