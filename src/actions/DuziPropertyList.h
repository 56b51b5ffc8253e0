#pragma once
// A reader for XML property lists, the form Quick Action bundles keep their description and steps
// in. Bounded: at most 1 MiB of text, 32 levels and 100,000 values; anything malformed, deeper or
// larger, and the binary form, give none. Only what the Quick Action code reads is kept: dictionaries,
// arrays and strings; every other value is read past and kept as `other`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziPropertyList {
    enum class Type { dictionary, array, string, other };
    // One key of a dictionary and its value. A type of its own, not a pair: a pair of a type still
    // being defined is refused by some standard libraries, a vector of a declared type is not.
    struct Entry;

    Type type = Type::other;
    std::string text;                    // a string's value
    std::vector<Entry> entries;          // a dictionary's, in document order
    std::vector<DuziPropertyList> items; // an array's

    static constexpr std::size_t largestText = 1024 * 1024;
    static constexpr int deepest = 32;
    static constexpr std::size_t mostValues = 100000;

    static std::optional<DuziPropertyList> parse(std::string_view xml);
    // The whole file parsed, when it is at most `largestText` bytes.
    static std::optional<DuziPropertyList> read(const std::string& path);

    // The dictionary entry under `key`; null when this is no dictionary or has no such entry.
    const DuziPropertyList* value(std::string_view key) const;
    bool isDictionary() const { return type == Type::dictionary; }
    bool isArray() const { return type == Type::array; }
    bool isString() const { return type == Type::string; }
};

struct DuziPropertyList::Entry {
    std::string key;
    DuziPropertyList value;
};

} // namespace vorn
