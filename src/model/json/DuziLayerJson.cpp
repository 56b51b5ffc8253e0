/*
 * Stores a layer as an object whose "slots" list holds its actions in order, each converted by the
 * action's own codec.
 */
#include "model/json/DuziLayerJson.h"

#include "model/json/DuziActionJson.h"
#include "model/json/DuziObjectReader.h"

namespace vorn {

Json toJson(const DuziLayer& value)
{
    Json list = Json::array();
    for (const DuziAction& slot : value.slots) list.push_back(toJson(slot));
    Json json = Json::object();
    json["slots"] = std::move(list);
    return json;
}
template <>
Decoded<DuziLayer> fromJson<DuziLayer>(const Json& json)
{
    DuziLayer layer;
    DuziObjectReader read(json);
    // This explicit test is what makes "slots" required; it runs only while the reader has no
    // earlier error to report.
    if (read.ok() && !read.present("slots")) return json_detail::missingKey("slots");
    read.list("slots", layer.slots, fromJson<DuziAction>);
    if (!read.ok()) return read.error();
    return layer;
}
} // namespace vorn
