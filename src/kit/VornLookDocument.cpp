/*
 * Converts the look to and from JSON and digs the old glass amount out of a stored configuration.
 * Decoding is all or nothing: one bad known value rejects the document, and the caller then starts
 * over from other sources. Absent optional values stay empty, so the choice of fallback is left to
 * the caller.
 */
#include "kit/VornLookDocument.h"

#include "base/Json.h"
#include "model/json/DuziConfigurationJson.h"
#include "platform/Defaults.h"

namespace vorn {

std::optional<StoredVornLook> decodeVornLook(const Json& document)
{
    if (!document.is_object()) return std::nullopt;
    const auto scheme = readEnum(document, "scheme", kVornSchemeNames);
    const auto glass = readRequired<double>(document, "glass");
    if (!scheme || !glass) return std::nullopt;
    // The empty optionals let the caller tell an absent value from a stored one that equals a
    // default.
    StoredVornLook stored{*scheme, *glass, std::nullopt, std::nullopt, std::nullopt};
    // Null counts as absent, but a material name that is not in the table fails the whole
    // document.
    if (document.contains("material") && !document["material"].is_null()) {
        const auto material = readEnum(document, "material", kVornMaterialNames);
        if (!material) return std::nullopt;
        stored.material = *material;
    }
    // Each key is paired with a pointer into `stored`, so both transparencies follow one rule:
    // absent or null is skipped, a value that cannot be read as a number rejects the look.
    for (auto [key, field] : {std::pair{"frostTransparency", &stored.frostTransparency},
                              std::pair{"liquidTransparency", &stored.liquidTransparency}}) {
        if (!document.contains(key) || document[key].is_null()) continue;
        const auto value = readRequired<double>(document, key);
        if (!value) return std::nullopt;
        *field = *value;
    }
    return stored;
}

// Writes all five keys, so a look saved here comes back without needing fallbacks. Numbers go out
// as they are; the clamping happens when they are loaded.
Json encodeVornLook(const VornLook& look)
{
    Json document = Json::object();
    document["scheme"] = enumName(kVornSchemeNames, look.scheme);
    document["glass"] = look.glass;
    document["material"] = enumName(kVornMaterialNames, look.material);
    document["frostTransparency"] = look.frostTransparency;
    document["liquidTransparency"] = look.liquidTransparency;
    return document;
}

std::optional<double> storedConfigurationWindowGlass(const Defaults& defaults)
{
    const auto stored = defaults.document("configuration");
    // No old configuration and one that fails to decode look the same to the caller.
    if (!stored) return std::nullopt;
    const auto configuration = fromJson<DuziConfiguration>(*stored);
    if (!configuration) return std::nullopt;
    return configuration->appearance.windowGlass;
}

} // namespace vorn
