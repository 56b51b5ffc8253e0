#include "model/DuziIcon.h"

#include "base/Base64.h"
#include "model/DuziJsonFields.h"

#include <array>

namespace vorn {
namespace {

template <class Case>
std::optional<std::string> textOf(const DuziIcon& icon, std::string Case::* field)
{
    if (const auto* value = std::get_if<Case>(&icon.value)) return (*value).*field;
    return std::nullopt;
}

Json wrapped(std::string_view caseName, std::string_view key, Json value)
{
    Json inner = Json::object();
    inner[std::string(key)] = std::move(value);
    Json outer = Json::object();
    outer[std::string(caseName)] = std::move(inner);
    return outer;
}

Decoded<std::string> innerText(const Json& json, std::string_view caseName, std::string_view key)
{
    auto value = duzi_json::text(json.at(std::string(caseName)), key, kShortTextBytes);
    if (!value) return value.error().within(caseName);
    return value;
}

} // namespace

std::optional<std::string> DuziIcon::symbolName() const { return textOf(*this, &Symbol::name); }
std::optional<std::string> DuziIcon::filePath() const { return textOf(*this, &File::path); }
std::optional<std::string> DuziIcon::flatPath() const { return textOf(*this, &Flat::path); }

std::optional<std::string> DuziIcon::sourcePath() const
{
    if (auto path = filePath()) return path;
    return flatPath();
}

std::optional<std::vector<std::uint8_t>> DuziIcon::imageData() const
{
    if (const auto* image = std::get_if<Image>(&value)) return image->data;
    return std::nullopt;
}

Json DuziIcon::toJson() const
{
    return std::visit(
        [](const auto& v) -> Json {
            using Case = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Case, Symbol>) return wrapped("symbol", "_0", v.name);
            else if constexpr (std::is_same_v<Case, File>) return wrapped("file", "path", v.path);
            else if constexpr (std::is_same_v<Case, Flat>) return wrapped("flat", "path", v.path);
            else return wrapped("image", "_0", base64Encode(std::span<const std::uint8_t>(v.data)));
        },
        value);
}

Decoded<DuziIcon> DuziIcon::fromJson(const Json& json)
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
    if (count != 1) return DecodeError{"Invalid number of keys found, expected one."};

    if (found == "symbol") {
        auto name = innerText(json, found, "_0");
        if (!name) return name.error();
        return symbol(std::move(*name));
    }
    if (found == "file" || found == "flat") {
        auto path = innerText(json, found, "path");
        if (!path) return path.error();
        return found == "file" ? file(std::move(*path)) : flat(std::move(*path));
    }
    // A picture: Base64 text, bounded before decoding (4 characters per 3 bytes).
    constexpr std::size_t maxBase64 = (kPictureBytes + 2) / 3 * 4;
    auto encoded = duzi_json::text(json.at("image"), "_0", maxBase64);
    if (!encoded) return encoded.error().within("image");
    auto data = base64Decode(*encoded);
    if (!data) return DecodeError{"image: key \"_0\": not valid Base64"};
    if (data->size() > kPictureBytes) return duzi_json::tooLong("_0", kPictureBytes).within("image");
    return image(std::move(*data));
}

} // namespace vorn

std::size_t std::hash<vorn::DuziIcon>::operator()(const vorn::DuziIcon& icon) const noexcept
{
    std::size_t seed = icon.value.index();
    std::visit(
        [&seed](const auto& v) {
            using Case = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Case, vorn::DuziIcon::Symbol>) vorn::duziHashAdd(seed, v.name);
            else if constexpr (std::is_same_v<Case, vorn::DuziIcon::Image>) {
                vorn::duziHashMix(seed, v.data.size());
                vorn::duziHashAdd(seed, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size()));
            } else vorn::duziHashAdd(seed, v.path);
        },
        icon.value);
    return seed;
}
