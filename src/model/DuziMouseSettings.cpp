#include "model/DuziMouseSettings.h"

#include "base/Base64.h"
#include "model/DuziObjectReader.h"

namespace vorn {

Json DuziMouseSettings::toJson() const
{
    Json json = Json::object();
    if (remapButton) json["remapButton"] = *remapButton;
    if (remapHID) json["remapHID"] = base64Encode(*remapHID);
    if (wheelRatchet) json["wheelRatchet"] = *wheelRatchet;
    if (smoothScrolling) json["smoothScrolling"] = *smoothScrolling;
    return json;
}

Decoded<DuziMouseSettings> DuziMouseSettings::fromJson(const Json& json)
{
    DuziMouseSettings settings;
    DuziObjectReader read(json);
    read.optional("remapButton", settings.remapButton)
        .optional("wheelRatchet", settings.wheelRatchet)
        .optional("smoothScrolling", settings.smoothScrolling);
    std::optional<std::string> encoded;
    read.optional("remapHID", encoded);
    if (!read.ok()) return read.error();
    if (encoded) {
        // The text is bounded by the file; an oversized signature is dropped later with a sentence.
        auto bytes = base64Decode(*encoded);
        if (!bytes) return DecodeError{"key \"remapHID\": not valid Base64"};
        settings.remapHID = std::move(*bytes);
    }
    return settings;
}

} // namespace vorn
