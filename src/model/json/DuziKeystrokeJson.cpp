/*
 * Stores a DuziKeystroke as a key code and a modifier mask, both required as non-negative whole
 * numbers when read back.
 */
#include "model/json/DuziKeystrokeJson.h"

#include "model/DuziKeyNames.h"
#include "model/json/DuziJsonFields.h"

namespace vorn {

Json toJson(const DuziKeystroke& value)
{
    Json json = Json::object();
    json["keyCode"] = value.keyCode;
    json["modifiers"] = value.modifiers;
    return json;
}
template <>
Decoded<DuziKeystroke> fromJson<DuziKeystroke>(const Json& json)
{
    auto keyCode = duzi_json::unsignedNumber(json, "keyCode", 0xFFFF);
    if (!keyCode) return keyCode.error();
    auto modifiers = duzi_json::unsignedNumber(json, "modifiers", UINT64_MAX);
    if (!modifiers) return modifiers.error();
    // The narrowing loses nothing, because keyCode was refused above 0xFFFF; modifiers may use the
    // full 64 bits.
    return DuziKeystroke{static_cast<std::uint16_t>(*keyCode), *modifiers};
}
} // namespace vorn
