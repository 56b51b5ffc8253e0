#include "model/DuziLayer.h"

#include "model/DuziObjectReader.h"

namespace vorn {

DuziLayer DuziLayer::empty(std::size_t count)
{
    DuziLayer layer;
    layer.slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) layer.slots.push_back(DuziAction::empty());
    return layer;
}

Json DuziLayer::toJson() const
{
    Json list = Json::array();
    for (const DuziAction& slot : slots) list.push_back(slot.toJson());
    Json json = Json::object();
    json["slots"] = std::move(list);
    return json;
}

Decoded<DuziLayer> DuziLayer::fromJson(const Json& json)
{
    DuziLayer layer;
    DuziObjectReader read(json);
    if (read.ok() && !read.present("slots")) return json_detail::missingKey("slots");
    read.list("slots", layer.slots, DuziAction::fromJson);
    if (!read.ok()) return read.error();
    return layer;
}

} // namespace vorn
