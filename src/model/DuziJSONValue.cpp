#include "model/DuziJSONValue.h"

#include <algorithm>
#include <map>

namespace vorn {

DuziJSONValue DuziJSONValue::fromJson(const Json& json)
{
    // The order of the tries: null, Boolean, number, text, list, object; the first that fits wins.
    DuziJSONValue value;
    if (json.is_null()) return value;
    if (json.is_boolean()) {
        value.kind = Kind::boolean;
        value.boolean = json.get<bool>();
    } else if (json.is_number()) {
        value.kind = Kind::number;
        value.number = json.get<double>();
    } else if (json.is_string()) {
        value.kind = Kind::string;
        value.text = json.get<std::string>();
    } else if (json.is_array()) {
        value.kind = Kind::array;
        value.items.reserve(json.size());
        for (const auto& item : json) value.items.push_back(fromJson(item));
    } else if (json.is_object()) {
        value.kind = Kind::object;
        // A repeated key keeps its last value, as a map would.
        std::map<std::string, const Json*> sorted;
        for (const auto& [key, member] : json.items()) sorted[key] = &member;
        value.members.reserve(sorted.size());
        for (const auto& [key, member] : sorted) value.members.emplace_back(key, fromJson(*member));
    }
    return value;
}

Json DuziJSONValue::toJson() const
{
    switch (kind) {
    case Kind::null: return Json(nullptr);
    case Kind::boolean: return Json(boolean);
    case Kind::number: return Json(number);
    case Kind::string: return Json(text);
    case Kind::array: {
        Json list = Json::array();
        for (const auto& item : items) list.push_back(item.toJson());
        return list;
    }
    case Kind::object: {
        Json object = Json::object();
        for (const auto& [key, member] : members) object[key] = member.toJson();
        return object;
    }
    }
    return Json(nullptr);
}

std::size_t DuziJSONValue::valueCount() const
{
    std::size_t count = 1;
    for (const auto& item : items) count += item.valueCount();
    for (const auto& member : members) count += member.second.valueCount();
    return count;
}

std::size_t DuziJSONValue::depth() const
{
    if (kind != Kind::array && kind != Kind::object) return 0;
    std::size_t deepest = 0;
    for (const auto& item : items) deepest = std::max(deepest, item.depth());
    for (const auto& member : members) deepest = std::max(deepest, member.second.depth());
    return deepest + 1;
}

std::size_t DuziJSONValue::longestText() const
{
    std::size_t longest = text.size();
    for (const auto& item : items) longest = std::max(longest, item.longestText());
    for (const auto& [key, member] : members) longest = std::max({longest, key.size(), member.longestText()});
    return longest;
}

} // namespace vorn
