#include "model/json/DuziGeneratedButtonsJson.h"

#include "model/json/DuziJsonFields.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziObjectReader.h"

namespace vorn {

Json toJson(const DuziFallbackSeat& value)
{
    Json json = Json::object();
    json["layer"] = value.layer;
    json["slot"] = value.slot;
    json["title"] = value.title;
    json["keystroke"] = toJson(value.keystroke);
    return json;
}
template <>
Decoded<DuziFallbackSeat> fromJson<DuziFallbackSeat>(const Json& json)
{
    DuziFallbackSeat seat;
    DuziObjectReader read(json);
    read.required("layer", seat.layer)
        .required("slot", seat.slot)
        .requiredText("title", seat.title, kTitleBytes);
    if (read.ok() && !read.present("keystroke")) read.fail(json_detail::missingKey("keystroke"));
    read.record("keystroke", seat.keystroke, fromJson<DuziKeystroke>);
    if (!read.ok()) return read.error();
    return seat;
}
Json toJson(const DuziGeneratedButtons& value)
{
    Json json = Json::object();
    json["version"] = value.version;
    json["specificCount"] = value.specificCount;
    json["summary"] = value.summary;
    if (value.layout) json["layout"] = *value.layout;
    if (value.wanted) json["wanted"] = *value.wanted;
    if (value.filled) json["filled"] = *value.filled;
    if (value.usedMenus) json["usedMenus"] = *value.usedMenus;
    if (value.menusPending) json["menusPending"] = *value.menusPending;
    if (value.fallbacks) {
        Json& seats = json["fallbacks"] = Json::array();
        for (const auto& seat : *value.fallbacks) seats.push_back(toJson(seat));
    }
    return json;
}
template <>
Decoded<DuziGeneratedButtons> fromJson<DuziGeneratedButtons>(const Json& json)
{
    DuziGeneratedButtons record;
    DuziObjectReader read(json);
    read.required("version", record.version)
        .required("specificCount", record.specificCount)
        .requiredText("summary", record.summary, kTitleBytes)
        .optional("wanted", record.wanted)
        .optional("filled", record.filled)
        .optional("usedMenus", record.usedMenus)
        .optional("menusPending", record.menusPending);
    if (const Json* layout = read.present("layout")) {
        std::vector<std::int64_t> counts;
        read.list("layout", counts, decodeValue<std::int64_t>);
        if (read.ok()) record.layout = std::move(counts);
        (void)layout;
    }
    if (read.present("fallbacks")) {
        std::vector<DuziFallbackSeat> seats;
        read.list("fallbacks", seats, fromJson<DuziFallbackSeat>);
        if (read.ok()) record.fallbacks = std::move(seats);
    }
    if (!read.ok()) return read.error();
    return record;
}
} // namespace vorn
