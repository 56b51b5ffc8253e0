/*
 * Stores an icon as an object with one key naming its case, which holds an inner object with the
 * case's single value. The writer picks the case from the variant's type; the reader finds the one
 * known case name present and rebuilds that alternative. Pictures travel as Base64 text and are
 * bounded both before and after decoding.
 */
#include "model/json/DuziIconJson.h"

#include "base/Base64.h"
#include "model/json/DuziJsonFields.h"
#include <array>

namespace vorn {

namespace {

// Builds the two-level form: case "file", key "path" and value "a.png" give
// {"file":{"path":"a.png"}}.
Json wrapped(std::string_view caseName, std::string_view key, Json value)
{
    Json inner = Json::object();
    inner[std::string(key)] = std::move(value);
    Json outer = Json::object();
    outer[std::string(caseName)] = std::move(inner);
    return outer;
}

// The case key must exist, which the caller has checked with contains. Errors are prefixed with
// the case name, so they show the path to the bad value.
Decoded<std::string> innerText(const Json& json, std::string_view caseName, std::string_view key)
{
    auto value = duzi_json::text(json.at(std::string(caseName)), key, kShortTextBytes);
    if (!value) return value.error().within(caseName);
    return value;
}

} // namespace

Json toJson(const DuziIcon& icon)
{
    return std::visit(
        [](const auto& v) -> Json {
            using Case = std::decay_t<decltype(v)>;
            // The last branch takes whatever is not named before it, so a new alternative needs
            // its own branch here and its name in caseNames.
            if constexpr (std::is_same_v<Case, DuziIcon::Symbol>) return wrapped("symbol", "_0", v.name);
            else if constexpr (std::is_same_v<Case, DuziIcon::File>) return wrapped("file", "path", v.path);
            else if constexpr (std::is_same_v<Case, DuziIcon::Flat>) return wrapped("flat", "path", v.path);
            else return wrapped("image", "_0", base64Encode(std::span<const std::uint8_t>(v.data)));
        },
        icon.value);
}
template <>
Decoded<DuziIcon> fromJson<DuziIcon>(const Json& json)
{
    if (!json.is_object()) return DecodeError{"an icon must be an object, found " + std::string(jsonTypeName(json))};
    static constexpr std::array<std::string_view, 4> caseNames{"symbol", "file", "flat", "image"};
    std::string_view found;
    int count = 0;
    for (auto name : caseNames)
        if (json.contains(name)) {
            found = name;
            ++count;
        }
    // Only the four known names are counted: "symbol" beside "file" gives 2 and fails, while an
    // unknown extra key is ignored.
    if (count != 1) return DecodeError{"Invalid number of keys found, expected one."};

    if (found == "symbol") {
        auto name = innerText(json, found, "_0");
        if (!name) return name.error();
        return DuziIcon::symbol(std::move(*name));
    }
    if (found == "file" || found == "flat") {
        auto path = innerText(json, found, "path");
        if (!path) return path.error();
        return found == "file" ? DuziIcon::file(std::move(*path)) : DuziIcon::flat(std::move(*path));
    }
    // A picture: Base64 text, bounded before decoding (4 characters per 3 bytes).
    constexpr std::size_t maxBase64 = (kPictureBytes + 2) / 3 * 4;
    // With 4194304 picture bytes allowed, the text may have 1398102 * 4 = 5592408 characters.
    auto encoded = duzi_json::text(json.at("image"), "_0", maxBase64);
    if (!encoded) return encoded.error().within("image");
    auto data = base64Decode(*encoded);
    if (!data) return DecodeError{"image: key \"_0\": not valid Base64"};
    // The text bound is rounded up to whole groups of 3 bytes, so it admits up to 4194306 bytes;
    // this check removes the last two.
    if (data->size() > kPictureBytes) return duzi_json::tooLong("_0", kPictureBytes).within("image");
    return DuziIcon::image(std::move(*data));
}
} // namespace vorn
