#pragma once
// JSON values and the never-throwing edge around them.
//
// Everything the program reads from outside (defaults, files, caches) passes through here, so nothing
// in this header lets an exception escape:
//   - parseJson: text -> Json, refusing invalid UTF-8, trailing garbage, nesting deeper than a limit
//     (checked before the tree is built, so hostile input cannot exhaust the stack) and numbers too
//     large for a double (JSON cannot carry the infinity they would become).
//   - readRequired / readOptional / readLenient / readEnum...: typed reads of one member of an object,
//     reporting which key was wrong and how.
//   - dumpJson: Json -> text, refusing what could not be read back (NaN, infinity, invalid UTF-8 in a
//     string, nesting deeper than kJsonMaxDepth).
//
// Outcomes are values: Result<T, E> holds either a T or an E. Decoded<T> = Result<T, DecodeError> is what
// every decoder in the program returns.
//
// Member reading rules (the same for every reader):
//   readRequired  missing key -> error; present with the wrong JSON type -> error.
//   readOptional  missing key or JSON null -> fallback; present with the wrong type -> error.
//   readLenient   missing key, null or wrong type -> fallback; never an error.
// Null counts as absent for the optional readers because optional fields are left out when absent,
// and a hand-edited file that says null means the same.
// Types: std::string, bool, int and std::int64_t (integral numbers in range; 3.0 reads as 3, 3.5 or
// 1e20 is a wrong type for int), double (any finite number), Json (any value).

#include "base/EnumCases.h"
#include "base/JsonFwd.h"
#include "base/Result.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace vorn {

// The deepest nesting of arrays and objects that parseJson accepts by default and dumpJson writes,
// so that whatever the program writes it can read back.
inline constexpr int kJsonMaxDepth = 256;

// Parses untrusted text. Never throws. Refuses: text that is not one complete JSON value (trailing
// garbage included), invalid UTF-8 anywhere, nesting of arrays/objects deeper than maxDepth
// (a bare scalar has depth 0, "[]" depth 1), and numbers that overflow a double.
Decoded<Json> parseJson(std::string_view text, int maxDepth = kJsonMaxDepth);

// Writes compact text (indent < 0) or text indented by `indent` spaces. Never throws. Refuses (nullopt)
// a tree holding NaN or an infinite number, a string that is not valid UTF-8, or nesting deeper than
// kJsonMaxDepth.
std::optional<std::string> dumpJson(const Json& value, int indent = -1);

// The JSON type of a value in words ("string", "number", "object", ...), for messages.
std::string_view jsonTypeName(const Json& value);

// Decodes one value (not a member) as T, with a message that names no key. Supported T: see the top.
template <class T>
Decoded<T> decodeValue(const Json& value);

template <> Decoded<std::string> decodeValue<std::string>(const Json& value);
template <> Decoded<bool> decodeValue<bool>(const Json& value);
template <> Decoded<int> decodeValue<int>(const Json& value);
template <> Decoded<std::int64_t> decodeValue<std::int64_t>(const Json& value);
template <> Decoded<double> decodeValue<double>(const Json& value);
template <> Decoded<Json> decodeValue<Json>(const Json& value);

namespace json_detail {
// The member `key` of `object`, or null when it is absent. Error when `object` is not an object.
Decoded<const Json*> member(const Json& object, std::string_view key);
DecodeError missingKey(std::string_view key);
DecodeError inKey(std::string_view key, const DecodeError& error);
DecodeError unknownName(std::string_view key, std::string_view name);
} // namespace json_detail

template <class T>
Decoded<T> readRequired(const Json& object, std::string_view key)
{
    auto found = json_detail::member(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return json_detail::missingKey(key);
    auto decoded = decodeValue<T>(**found);
    if (!decoded) return json_detail::inKey(key, decoded.error());
    return decoded;
}

template <class T>
Decoded<T> readOptional(const Json& object, std::string_view key, T fallback)
{
    auto found = json_detail::member(object, key);
    if (!found) return found.error();
    if (*found == nullptr || (*found)->is_null()) return fallback;
    auto decoded = decodeValue<T>(**found);
    if (!decoded) return json_detail::inKey(key, decoded.error());
    return decoded;
}

template <class T>
T readLenient(const Json& object, std::string_view key, T fallback)
{
    auto found = json_detail::member(object, key);
    if (!found || *found == nullptr) return fallback;
    return decodeValue<T>(**found).valueOr(std::move(fallback));
}

// Required and strict: a missing key, a non-string or a name the table does not list is an error.
template <class Table>
Decoded<EnumOf<Table>> readEnum(const Json& object, std::string_view key, const Table& table)
{
    auto name = readRequired<std::string>(object, key);
    if (!name) return name.error();
    if (auto value = enumFromName(table, *name)) return *value;
    return json_detail::unknownName(key, *name);
}

// Optional and strict: missing or null gives the fallback; an unknown name is still an error.
template <class Table>
Decoded<EnumOf<Table>> readEnumOptional(const Json& object, std::string_view key, const Table& table,
                                        EnumOf<Table> fallback)
{
    auto found = json_detail::member(object, key);
    if (!found) return found.error();
    if (*found == nullptr || (*found)->is_null()) return fallback;
    return readEnum(object, key, table);
}

// Optional and lenient about names: missing, null or an unknown name gives the fallback; a value that
// is not a string at all is still an error (the document is malformed, not merely newer).
template <class Table>
Decoded<EnumOf<Table>> readEnumLenient(const Json& object, std::string_view key, const Table& table,
                                       EnumOf<Table> fallback)
{
    auto name = readOptional<std::string>(object, key, std::string{});
    if (!name) return name.error();
    if (auto value = enumFromName(table, *name)) return *value;
    return fallback;
}

} // namespace vorn
