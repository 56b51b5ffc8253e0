#pragma once
// The defaults database: small settings and whole JSON documents under text keys.
//
// Every value is kept as a JSON value. The typed accessors below agree on one stored form, so every
// store reads what any other store wrote:
//   string    a JSON string
//   boolean   true / false
//   number    a JSON number (finite only; JSON cannot carry NaN or infinity)
//   integer   a JSON integer
//   data      {"$data": "<standard Base64 with padding>"}
//   document  the JSON value itself, embedded as it is
// A typed getter answers none when the key is absent or holds a value of another form.
//
// Writes report failure: a setter that answers false changed nothing, neither in memory nor on disk,
// and the caller decides what to tell the user or the log.
//
// Data that cannot be decoded is never dropped: before falling back to defaults, a caller copies the
// stored value aside with copyToUnreadable(key), which writes it unchanged under key + ".unreadable".

#include "base/JsonFwd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Defaults {
public:
    virtual ~Defaults() = default;

    virtual bool contains(std::string_view key) const = 0;
    // The value as stored, whatever its form.
    virtual std::optional<Json> rawValue(std::string_view key) const = 0;
    // Stores a value as it is (refused when it could not be written as JSON: NaN, too deep, bad UTF-8).
    [[nodiscard]] virtual bool setRawValue(std::string_view key, const Json& value) = 0;
    // Removing an absent key succeeds.
    [[nodiscard]] virtual bool remove(std::string_view key) = 0;
    // Why the last write failed, naming the file and the system's reason when a file is involved;
    // empty when the last write succeeded or the store cannot tell.
    virtual std::string lastWriteError() const { return {}; }

    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    // The Boolean under `key`; false when it is absent or not a Boolean (as the migration guards expect).
    bool flag(std::string_view key) const { return boolean(key).value_or(false); }
    std::optional<double> number(std::string_view key) const;
    // An integral number within the 64-bit range (3.0 reads as 3).
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<std::vector<std::uint8_t>> data(std::string_view key) const;
    std::optional<Json> document(std::string_view key) const;

    [[nodiscard]] bool setString(std::string_view key, std::string_view value);
    [[nodiscard]] bool setBool(std::string_view key, bool value);
    [[nodiscard]] bool setNumber(std::string_view key, double value);
    [[nodiscard]] bool setInteger(std::string_view key, std::int64_t value);
    [[nodiscard]] bool setData(std::string_view key, std::span<const std::uint8_t> bytes);
    [[nodiscard]] bool setDocument(std::string_view key, const Json& document);

    // Writes the value stored under `key` unchanged under key + ".unreadable", replacing an earlier
    // copy. False when the key is absent or the write failed.
    [[nodiscard]] bool copyToUnreadable(std::string_view key);

    static std::string unreadableKey(std::string_view key) { return std::string{key} + ".unreadable"; }

    // The stored forms of data, shared by every store.
    static Json encodeData(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> decodeData(const Json& stored);
};

} // namespace vorn
