/*
 * Writes and reads motion settings as one JSON object. The encoder uses only the newer key names,
 * while the decoder also takes two older ones, even when the newer key is there but null. Decoding
 * starts from a default-constructed record, so a missing animation keeps its default, and one
 * shared reader carries the first fault to the end.
 */
#include "model/json/DuziMotionSettingsJson.h"

#include "model/DuziMapHash.h"
#include "model/json/DuziAnimationJson.h"
#include "model/json/DuziDesignTuningJson.h"
#include "model/json/DuziObjectReader.h"
#include <algorithm>

namespace vorn {

Json toJson(const DuziMotionSettings& value)
{
    Json json = Json::object();
    json["enabled"] = value.enabled;
    json["preset"] = duziCaseJson(value.preset);
    json["speed"] = value.speed;
    json["duzi"] = toJson(value.duzi);
    json["group"] = toJson(value.group);
    json["fanStaggers"] = value.fanStaggers;
    json["highlight"] = toJson(value.highlight);
    json["iconLift"] = toJson(value.iconLift);
    json["caption"] = toJson(value.caption);
    json["pointerLight"] = toJson(value.pointerLight);
    json["windowPages"] = toJson(value.windowPages);
    // The key is left out for an empty map, and a reader that finds no "designs" keeps the field's
    // default.
    if (!value.designs.empty()) {
        Json& tunings = json["designs"] = Json::object();
        for (const auto& [name, tuning] : value.designs) tunings[name] = toJson(tuning);
    }
    return json;
}
template <>
Decoded<DuziMotionSettings> fromJson<DuziMotionSettings>(const Json& json)
{
    DuziMotionSettings motion;
    DuziObjectReader read(json);
    read.optional("enabled", motion.enabled)
        .strictCase("preset", motion.preset)
        .optional("speed", motion.speed);
    // Older documents named the ring's and the fan's animations duziOpen and fanOpen; the newer key wins.
    read.record(read.present("duzi") ? "duzi" : "duziOpen", motion.duzi, fromJson<DuziAnimation>)
        .record(read.present("group") ? "group" : "fanOpen", motion.group, fromJson<DuziAnimation>)
        .optional("fanStaggers", motion.fanStaggers)
        .record("highlight", motion.highlight, fromJson<DuziAnimation>)
        .record("iconLift", motion.iconLift, fromJson<DuziAnimation>)
        .record("caption", motion.caption, fromJson<DuziAnimation>)
        .record("pointerLight", motion.pointerLight, fromJson<DuziAnimation>)
        .record("windowPages", motion.windowPages, fromJson<DuziAnimation>)
        .map("designs", motion.designs, DuziMotionSettings::maximumDesignEntries, fromJson<DuziDesignTuning>);
    // One check is enough because the reader skips every key after a fault; by then motion may be
    // only partly filled, so it must not be returned.
    if (!read.ok()) return read.error();
    return motion;
}
} // namespace vorn
