/*
 * Reads single members of a JSON object into checked C++ values, returning an error that names the
 * key when one does not fit. The readers here, apart from flagOr, look the member up through
 * present, which folds a null into a missing key; they differ in what they then do: fail, return a
 * fallback or return an empty optional. Texts and unsigned numbers pass through the shared bounded
 * helpers, so required and optional variants apply the same type and range rules.
 */
#include "model/json/DuziJsonFields.h"

#include <cmath>

namespace vorn::duzi_json {

Decoded<const Json*> present(const Json& object, std::string_view key)
{
    auto found = json_detail::member(object, key);
    if (!found) return found.error();
    // A null member becomes the same nullptr as an absent one, so callers have a single case to
    // test. They must test for the error first, then for nullptr, and only then dereference.
    if (*found != nullptr && (*found)->is_null()) return static_cast<const Json*>(nullptr);
    return found;
}

DecodeError wrongType(std::string_view key, std::string_view expected, const Json& value)
{
    return json_detail::inKey(key, DecodeError{"expected " + std::string{expected} + ", found " +
                                               std::string{jsonTypeName(value)}});
}

// The message gives no unit, because the limit counts bytes for a text and entries for a list.
DecodeError tooLong(std::string_view key, std::size_t limit)
{
    return json_detail::inKey(key, DecodeError{"longer than the limit of " + std::to_string(limit)});
}

namespace {

Decoded<std::string> boundedText(const Json& value, std::string_view key, std::size_t maxBytes)
{
    if (!value.is_string()) return wrongType(key, "a string", value);
    // Taken by reference so that the length is checked before the text is copied. The size is in
    // bytes: a letter such as é counts as two in UTF-8.
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > maxBytes) return tooLong(key, maxBytes);
    return text;
}

// Integral JSON numbers only; a float counts when it holds a whole number exactly.
std::optional<std::uint64_t> asUnsigned(const Json& value)
{
    // Unsigned must be tried first, because is_number_integer also holds for unsigned values; 2^63
    // read as a signed number would come out negative and be refused.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0) return std::nullopt;
        return static_cast<std::uint64_t>(n);
    }
    if (value.is_number_float()) {
        // 12.0 gives 12, while 12.5 and -1.0 give nothing. The range test has to precede the cast,
        // since converting a double that does not fit is undefined behaviour.
        const double d = value.get<double>();
        // 2^64 itself is out of range; every double below it that is whole converts exactly.
        if (std::isfinite(d) && d >= 0 && d < 18446744073709551616.0 && std::floor(d) == d)
            return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

// Separates two errors: with a maximum of 65535, the text "5" is a wrong type, while 70000, -1 and
// 1.5 are numbers outside the accepted whole range.
Decoded<std::uint64_t> boundedUnsigned(const Json& value, std::string_view key, std::uint64_t maximum)
{
    if (!value.is_number()) return wrongType(key, "a number", value);
    const auto n = asUnsigned(value);
    if (!n || *n > maximum)
        return json_detail::inKey(key, DecodeError{"expected a whole number from 0 to " + std::to_string(maximum)});
    return *n;
}

} // namespace

Decoded<std::string> text(const Json& object, std::string_view key, std::size_t maxBytes)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return json_detail::missingKey(key);
    return boundedText(**found, key, maxBytes);
}

Decoded<std::string> textOr(const Json& object, std::string_view key, std::string fallback, std::size_t maxBytes)
{
    auto found = present(object, key);
    if (!found) return found.error();
    // The fallback replaces only a missing or null member and is not measured against maxBytes; a
    // member of the wrong type or length is still an error.
    if (*found == nullptr) return fallback;
    return boundedText(**found, key, maxBytes);
}

Decoded<std::optional<std::string>> textIfPresent(const Json& object, std::string_view key, std::size_t maxBytes)
{
    auto found = present(object, key);
    if (!found) return found.error();
    // An empty optional is a success, distinct from the error state of Decoded, so callers have
    // two levels to unwrap.
    if (*found == nullptr) return std::optional<std::string>{};
    auto value = boundedText(**found, key, maxBytes);
    if (!value) return value.error();
    return std::optional<std::string>{std::move(*value)};
}

Decoded<std::vector<std::string>> texts(const Json& object, std::string_view key, std::size_t maxCount,
                                        std::size_t maxBytes)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return json_detail::missingKey(key);
    const Json& list = **found;
    if (!list.is_array()) return wrongType(key, "an array", list);
    // Checked before the reserve below, so that the document cannot dictate the size of the
    // allocation.
    if (list.size() > maxCount) return tooLong(key, maxCount);
    std::vector<std::string> result;
    result.reserve(list.size());
    for (const auto& item : list) {
        // One bad entry fails the whole list, a null entry included. The error names the list's
        // key, not the position of the entry.
        auto value = boundedText(item, key, maxBytes);
        if (!value) return value.error();
        result.push_back(std::move(*value));
    }
    return result;
}

Decoded<std::uint64_t> unsignedNumber(const Json& object, std::string_view key, std::uint64_t maximum)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return json_detail::missingKey(key);
    return boundedUnsigned(**found, key, maximum);
}

Decoded<std::optional<std::uint64_t>> unsignedIfPresent(const Json& object, std::string_view key,
                                                        std::uint64_t maximum)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return std::optional<std::uint64_t>{};
    auto value = boundedUnsigned(**found, key, maximum);
    if (!value) return value.error();
    return std::optional<std::uint64_t>{*value};
}

Decoded<std::int64_t> signedNumber(const Json& object, std::string_view key)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return json_detail::missingKey(key);
    auto value = decodeValue<std::int64_t>(**found);
    // decodeValue sees only the value, so the key is added to its error here.
    if (!value) return json_detail::inKey(key, value.error());
    return value;
}

Decoded<std::optional<double>> numberIfPresent(const Json& object, std::string_view key)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return std::optional<double>{};
    auto value = decodeValue<double>(**found);
    if (!value) return json_detail::inKey(key, value.error());
    return std::optional<double>{*value};
}

Decoded<bool> flagOr(const Json& object, std::string_view key, bool fallback)
{
    return readOptional<bool>(object, key, fallback);
}

Decoded<Uuid> uuid(const Json& object, std::string_view key)
{
    // The length limit applies before parsing, so an overlong text is reported as too long and not
    // as a malformed UUID.
    auto textForm = text(object, key, kShortTextBytes);
    if (!textForm) return textForm.error();
    if (auto id = Uuid::parse(*textForm)) return *id;
    return json_detail::inKey(key, DecodeError{"not a UUID"});
}

Decoded<std::optional<Uuid>> uuidIfPresent(const Json& object, std::string_view key)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return std::optional<Uuid>{};
    // Looks the member up a second time to share the required reader's checks; its missing-key
    // error cannot occur here, because present has just found a value.
    auto id = uuid(object, key);
    if (!id) return id.error();
    return std::optional<Uuid>{*id};
}

} // namespace vorn::duzi_json
