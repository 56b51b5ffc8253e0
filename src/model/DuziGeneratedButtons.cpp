#include "model/DuziGeneratedButtons.h"

#include "model/DuziJsonFields.h"
#include "model/DuziObjectReader.h"

namespace vorn {

Json DuziFallbackSeat::toJson() const
{
    Json json = Json::object();
    json["layer"] = layer;
    json["slot"] = slot;
    json["title"] = title;
    json["keystroke"] = keystroke.toJson();
    return json;
}

Decoded<DuziFallbackSeat> DuziFallbackSeat::fromJson(const Json& json)
{
    DuziFallbackSeat seat;
    DuziObjectReader read(json);
    read.required("layer", seat.layer)
        .required("slot", seat.slot)
        .requiredText("title", seat.title, kTitleBytes);
    if (read.ok() && !read.present("keystroke")) read.fail(json_detail::missingKey("keystroke"));
    read.record("keystroke", seat.keystroke, DuziKeystroke::fromJson);
    if (!read.ok()) return read.error();
    return seat;
}

Json DuziGeneratedButtons::toJson() const
{
    Json json = Json::object();
    json["version"] = version;
    json["specificCount"] = specificCount;
    json["summary"] = summary;
    if (layout) json["layout"] = *layout;
    if (wanted) json["wanted"] = *wanted;
    if (filled) json["filled"] = *filled;
    if (usedMenus) json["usedMenus"] = *usedMenus;
    if (fallbacks) {
        Json& seats = json["fallbacks"] = Json::array();
        for (const auto& seat : *fallbacks) seats.push_back(seat.toJson());
    }
    return json;
}

Decoded<DuziGeneratedButtons> DuziGeneratedButtons::fromJson(const Json& json)
{
    DuziGeneratedButtons record;
    DuziObjectReader read(json);
    read.required("version", record.version)
        .required("specificCount", record.specificCount)
        .requiredText("summary", record.summary, kTitleBytes)
        .optional("wanted", record.wanted)
        .optional("filled", record.filled)
        .optional("usedMenus", record.usedMenus);
    if (const Json* layout = read.present("layout")) {
        std::vector<std::int64_t> counts;
        read.list("layout", counts, decodeValue<std::int64_t>);
        if (read.ok()) record.layout = std::move(counts);
        (void)layout;
    }
    if (read.present("fallbacks")) {
        std::vector<DuziFallbackSeat> seats;
        read.list("fallbacks", seats, DuziFallbackSeat::fromJson);
        if (read.ok()) record.fallbacks = std::move(seats);
    }
    if (!read.ok()) return read.error();
    return record;
}

} // namespace vorn
