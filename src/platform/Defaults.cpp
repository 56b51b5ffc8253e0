#include "platform/Defaults.h"

#include "base/Base64.h"
#include "base/Json.h"

#include <cmath>

namespace vorn {

namespace {
constexpr std::string_view kDataKey = "$data";
} // namespace

std::optional<std::string> Defaults::string(std::string_view key) const
{
    auto stored = rawValue(key);
    if (!stored || !stored->is_string()) return std::nullopt;
    return stored->get<std::string>();
}

std::optional<bool> Defaults::boolean(std::string_view key) const
{
    auto stored = rawValue(key);
    if (!stored || !stored->is_boolean()) return std::nullopt;
    return stored->get<bool>();
}

std::optional<double> Defaults::number(std::string_view key) const
{
    auto stored = rawValue(key);
    if (!stored) return std::nullopt;
    auto value = decodeValue<double>(*stored);
    if (!value) return std::nullopt;
    return *value;
}

std::optional<std::int64_t> Defaults::integer(std::string_view key) const
{
    auto stored = rawValue(key);
    if (!stored) return std::nullopt;
    auto value = decodeValue<std::int64_t>(*stored);
    if (!value) return std::nullopt;
    return *value;
}

std::optional<std::vector<std::uint8_t>> Defaults::data(std::string_view key) const
{
    auto stored = rawValue(key);
    if (!stored) return std::nullopt;
    return decodeData(*stored);
}

bool Defaults::setString(std::string_view key, std::string_view value)
{
    return setRawValue(key, Json(std::string{value}));
}

bool Defaults::setBool(std::string_view key, bool value)
{
    return setRawValue(key, Json(value));
}

bool Defaults::setNumber(std::string_view key, double value)
{
    if (!std::isfinite(value)) return false;
    return setRawValue(key, Json(value));
}

bool Defaults::setInteger(std::string_view key, std::int64_t value)
{
    return setRawValue(key, Json(value));
}

bool Defaults::setData(std::string_view key, std::span<const std::uint8_t> bytes)
{
    return setRawValue(key, encodeData(bytes));
}

bool Defaults::copyToUnreadable(std::string_view key)
{
    auto stored = rawValue(key);
    if (!stored) return false;
    return setRawValue(unreadableKey(key), *stored);
}

Json Defaults::encodeData(std::span<const std::uint8_t> bytes)
{
    Json stored = Json::object();
    stored[std::string{kDataKey}] = base64Encode(bytes);
    return stored;
}

std::optional<std::vector<std::uint8_t>> Defaults::decodeData(const Json& stored)
{
    if (!stored.is_object() || stored.size() != 1) return std::nullopt;
    auto text = stored.find(kDataKey);
    if (text == stored.end() || !text->is_string()) return std::nullopt;
    return base64Decode(text->get_ref<const std::string&>());
}

std::optional<Json> Defaults::document(std::string_view key) const { return rawValue(key); }

bool Defaults::setDocument(std::string_view key, const Json& document) { return setRawValue(key, document); }

} // namespace vorn
