#include "model/json/DuziDesignTuningJson.h"

#include "model/DuziHash.h"
#include "model/json/DuziObjectReader.h"

namespace vorn {

Json toJson(const DuziDesignTuning& value)
{
    Json json = Json::object();
    json["isOn"] = value.isOn;
    json["length"] = value.length;
    json["stagger"] = value.stagger;
    json["overshoot"] = value.overshoot;
    return json;
}
template <>
Decoded<DuziDesignTuning> fromJson<DuziDesignTuning>(const Json& json)
{
    DuziDesignTuning tuning;
    DuziObjectReader read(json);
    read.optional("isOn", tuning.isOn)
        .optional("length", tuning.length)
        .optional("stagger", tuning.stagger)
        .optional("overshoot", tuning.overshoot);
    if (!read.ok()) return read.error();
    tuning.length = DuziDesignTuning::lengthRange.clamp(tuning.length);
    tuning.stagger = DuziDesignTuning::staggerRange.clamp(tuning.stagger);
    tuning.overshoot = DuziDesignTuning::overshootRange.clamp(tuning.overshoot);
    return tuning;
}
} // namespace vorn
