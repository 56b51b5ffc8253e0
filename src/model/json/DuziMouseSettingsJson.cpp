/*
 * Converts mouse settings to and from a JSON object that leaves out each unset option and carries
 * the bytes of remapHID as Base64 text.
 */
#include "model/json/DuziMouseSettingsJson.h"

#include "base/Base64.h"
#include "model/json/DuziObjectReader.h"

namespace vorn {

Json toJson(const DuziMouseSettings& value)
{
    Json json = Json::object();
    if (value.remapButton) json["remapButton"] = *value.remapButton;
    if (value.remapHID) json["remapHID"] = base64Encode(*value.remapHID);
    if (value.wheelRatchet) json["wheelRatchet"] = *value.wheelRatchet;
    if (value.smoothScrolling) json["smoothScrolling"] = *value.smoothScrolling;
    return json;
}
template <>
Decoded<DuziMouseSettings> fromJson<DuziMouseSettings>(const Json& json)
{
    DuziMouseSettings settings;
    DuziObjectReader read(json);
    read.optional("remapButton", settings.remapButton)
        .optional("wheelRatchet", settings.wheelRatchet)
        .optional("smoothScrolling", settings.smoothScrolling);
    // The text goes into a local first because remapHID holds decoded bytes; a missing or null key
    // leaves the field untouched.
    std::optional<std::string> encoded;
    read.optional("remapHID", encoded);
    if (!read.ok()) return read.error();
    if (encoded) {
        // The text is bounded by the file; an oversized signature is dropped later with a sentence.
        auto bytes = base64Decode(*encoded);
        // Text that is present but cannot be decoded fails the whole record instead of counting as
        // absent.
        if (!bytes) return DecodeError{"key \"remapHID\": not valid Base64"};
        settings.remapHID = std::move(*bytes);
    }
    return settings;
}
} // namespace vorn
