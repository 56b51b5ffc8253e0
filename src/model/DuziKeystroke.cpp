#include "model/DuziKeystroke.h"

#include "model/DuziJsonFields.h"
#include "model/DuziKeyNames.h"

namespace vorn {

std::string DuziKeystroke::displayString() const
{
    return DuziKeyNames::modifierString(flags()) + DuziKeyNames::keyString(keyCode);
}

Json DuziKeystroke::toJson() const
{
    Json json = Json::object();
    json["keyCode"] = keyCode;
    json["modifiers"] = modifiers;
    return json;
}

Decoded<DuziKeystroke> DuziKeystroke::fromJson(const Json& json)
{
    auto keyCode = duzi_json::unsignedNumber(json, "keyCode", 0xFFFF);
    if (!keyCode) return keyCode.error();
    auto modifiers = duzi_json::unsignedNumber(json, "modifiers", UINT64_MAX);
    if (!modifiers) return modifiers.error();
    return DuziKeystroke{static_cast<std::uint16_t>(*keyCode), *modifiers};
}

} // namespace vorn
