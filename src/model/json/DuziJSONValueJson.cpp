/*
 * Converts between the JSON library's value and DuziJSONValue, which keeps a kind beside one field
 * per sort of content. Both directions recurse through lists and objects, so the call depth
 * follows the nesting of the data. Numbers become doubles and object members come out sorted by
 * key, so a round trip keeps neither the original number type nor the key order.
 */
#include "model/json/DuziJSONValueJson.h"

#include <map>

namespace vorn {

DuziJSONValue toJSONValue(const Json& json)
{
    // The order of the tries: null, Boolean, number, text, list, object; the first that fits wins.
    DuziJSONValue value;
    if (json.is_null()) return value;
    if (json.is_boolean()) {
        value.kind = DuziJSONValue::Kind::boolean;
        value.boolean = json.get<bool>();
    } else if (json.is_number()) {
        value.kind = DuziJSONValue::Kind::number;
        // Whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        value.number = json.get<double>();
    } else if (json.is_string()) {
        value.kind = DuziJSONValue::Kind::string;
        value.text = json.get<std::string>();
    } else if (json.is_array()) {
        value.kind = DuziJSONValue::Kind::array;
        value.items.reserve(json.size());
        for (const auto& item : json) value.items.push_back(toJSONValue(item));
    } else if (json.is_object()) {
        value.kind = DuziJSONValue::Kind::object;
        // A repeated key keeps its last value, as a map would.
        std::map<std::string, const Json*> sorted;
        // The map holds pointers into json instead of copies; they stay valid because json is not
        // changed during the call.
        for (const auto& [key, member] : json.items()) sorted[key] = &member;
        value.members.reserve(sorted.size());
        for (const auto& [key, member] : sorted) value.members.emplace_back(key, toJSONValue(*member));
    }
    return value;
}

Json toJson(const DuziJSONValue& value)
{
    switch (value.kind) {
    case DuziJSONValue::Kind::null: return Json(nullptr);
    case DuziJSONValue::Kind::boolean: return Json(value.boolean);
    case DuziJSONValue::Kind::number: return Json(value.number);
    case DuziJSONValue::Kind::string: return Json(value.text);
    case DuziJSONValue::Kind::array: {
        Json list = Json::array();
        for (const auto& item : value.items) list.push_back(toJson(item));
        return list;
    }
    case DuziJSONValue::Kind::object: {
        Json object = Json::object();
        // Should members hold the same key twice, the later one overwrites the earlier.
        for (const auto& [key, member] : value.members) object[key] = toJson(member);
        return object;
    }
    }
    // Reached only when kind holds a value outside the enumeration.
    return Json(nullptr);
}

} // namespace vorn
