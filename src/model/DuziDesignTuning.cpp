#include "model/DuziDesignTuning.h"

#include "model/DuziHash.h"
#include "model/DuziObjectReader.h"

namespace vorn {

Json DuziDesignTuning::toJson() const
{
    Json json = Json::object();
    json["isOn"] = isOn;
    json["length"] = length;
    json["stagger"] = stagger;
    json["overshoot"] = overshoot;
    return json;
}

Decoded<DuziDesignTuning> DuziDesignTuning::fromJson(const Json& json)
{
    DuziDesignTuning tuning;
    DuziObjectReader read(json);
    read.optional("isOn", tuning.isOn)
        .optional("length", tuning.length)
        .optional("stagger", tuning.stagger)
        .optional("overshoot", tuning.overshoot);
    if (!read.ok()) return read.error();
    tuning.length = lengthRange.clamp(tuning.length);
    tuning.stagger = staggerRange.clamp(tuning.stagger);
    tuning.overshoot = overshootRange.clamp(tuning.overshoot);
    return tuning;
}

} // namespace vorn

std::size_t std::hash<vorn::DuziDesignTuning>::operator()(const vorn::DuziDesignTuning& t) const noexcept
{
    return vorn::duziHashOf(t.isOn, t.length, t.stagger, t.overshoot);
}
