#pragma once
// Reading the members of stored model records. Every text and list read from a document has an upper
// bound, so a hostile or damaged document cannot make the program hold arbitrary amounts of memory;
// the bounds sit far above anything the program itself writes, so no document it wrote is refused.
//
// Bounds (bytes of UTF-8 unless said otherwise):
//   kShortTextBytes   4 KiB    symbol names, colours, bundle identifiers, device names, menu titles,
//                              versions, locales, file paths (the longest path Linux opens)
//   kTitleBytes       64 KiB   slot titles
//   kRunTextBytes     64 KiB   the text of a run (2000 characters are allowed on import); the
//                              writer refuses longer texts, so every carrier it writes reads back
//   kLongTextBytes    1 MiB    slot targets (text snippets, links, the run carrier)
//   kBaselineBytes    256 KiB  the fingerprint stored with a menu command (title, symbol, colours
//                              and the command's key)
//   kPictureBytes     4 MiB    a slot picture after Base64 decoding (pictures are refused above
//                              600 KB when they are chosen or imported; older or foreign documents
//                              may still hold larger ones, and those must not make the whole
//                              configuration unreadable)
//   kMenuPathTitles   32       titles in one menu path (menu reading keeps at most 12)
//   kLedgerEntries    10000    keys in each list of an app ring's command ledger
//   kSnapshotItems    8000     items of one menu snapshot (menu reading keeps at most 4000)

#include "base/Json.h"
#include "base/Uuid.h"
#include "model/DuziCaseNames.h"
#include "model/json/DuziJsonCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

inline constexpr std::size_t kShortTextBytes = 4 * 1024;
inline constexpr std::size_t kTitleBytes = 64 * 1024;
inline constexpr std::size_t kRunTextBytes = 64 * 1024;
inline constexpr std::size_t kLongTextBytes = 1024 * 1024;
inline constexpr std::size_t kBaselineBytes = 256 * 1024;
inline constexpr std::size_t kPictureBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMenuPathTitles = 32;
inline constexpr std::size_t kLedgerEntries = 10000;
inline constexpr std::size_t kSnapshotItems = 8000;

namespace duzi_json {

// The member, or nullptr when the key is missing or holds null. Error when `object` is not an object.
Decoded<const Json*> present(const Json& object, std::string_view key);

DecodeError wrongType(std::string_view key, std::string_view expected, const Json& value);
DecodeError tooLong(std::string_view key, std::size_t limit);

// A text of at most maxBytes bytes.
Decoded<std::string> text(const Json& object, std::string_view key, std::size_t maxBytes);
Decoded<std::string> textOr(const Json& object, std::string_view key, std::string fallback, std::size_t maxBytes);
Decoded<std::optional<std::string>> textIfPresent(const Json& object, std::string_view key, std::size_t maxBytes);

// A list of texts, at most maxCount of them, each at most maxBytes bytes.
Decoded<std::vector<std::string>> texts(const Json& object, std::string_view key, std::size_t maxCount,
                                        std::size_t maxBytes);

// A non-negative integral number no larger than `maximum` (an integral float such as 12.0 counts).
Decoded<std::uint64_t> unsignedNumber(const Json& object, std::string_view key, std::uint64_t maximum);
Decoded<std::optional<std::uint64_t>> unsignedIfPresent(const Json& object, std::string_view key,
                                                        std::uint64_t maximum);
Decoded<std::int64_t> signedNumber(const Json& object, std::string_view key);
Decoded<std::optional<double>> numberIfPresent(const Json& object, std::string_view key);

Decoded<bool> flagOr(const Json& object, std::string_view key, bool fallback);

// A UUID in its text form.
Decoded<Uuid> uuid(const Json& object, std::string_view key);
Decoded<std::optional<Uuid>> uuidIfPresent(const Json& object, std::string_view key);

// Enumerations stored by case name: an unknown name is an error.
template <class Enum>
Decoded<Enum> caseNamed(const Json& object, std::string_view key)
{
    auto name = text(object, key, kShortTextBytes);
    if (!name) return name.error();
    if (auto value = duziCaseNamed<Enum>(*name)) return *value;
    return json_detail::unknownName(key, *name);
}

template <class Enum>
Decoded<Enum> caseNamedOr(const Json& object, std::string_view key, Enum fallback)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return fallback;
    return caseNamed<Enum>(object, key);
}

template <class Enum>
Decoded<std::optional<Enum>> caseNamedIfPresent(const Json& object, std::string_view key)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return std::optional<Enum>{};
    auto value = caseNamed<Enum>(object, key);
    if (!value) return value.error();
    return std::optional<Enum>{*value};
}

// A nested record decoded by fromJson<T>, with the key named in its errors.
template <class T>
Decoded<T> record(const Json& object, std::string_view key)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return json_detail::missingKey(key);
    auto value = fromJson<T>(**found);
    if (!value) return value.error().within(key);
    return value;
}

template <class T>
Decoded<std::optional<T>> recordIfPresent(const Json& object, std::string_view key)
{
    auto found = present(object, key);
    if (!found) return found.error();
    if (*found == nullptr) return std::optional<T>{};
    auto value = fromJson<T>(**found);
    if (!value) return value.error().within(key);
    return std::optional<T>{std::move(*value)};
}

} // namespace duzi_json
} // namespace vorn
