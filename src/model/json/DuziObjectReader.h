#pragma once
// Reads the members of one JSON object into the fields of a record, keeping the first failure.
// Decoders of the model read a dozen or more keys each; with this they say per key what the rule is
// (required, optional with the field's default, a stored case name, a nested record, a list) and check
// for a failure once at the end, instead of repeating the error plumbing after every key.
// Once a read has failed, every later read does nothing, so the first fault is the one reported.

#include "base/Json.h"
#include "model/json/DuziJsonCases.h"
#include "model/json/DuziJsonFields.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziObjectReader {
public:
    explicit DuziObjectReader(const Json& object) : object_(object)
    {
        if (!object.is_object())
            error_ = DecodeError{"expected an object, found " + std::string(jsonTypeName(object))};
    }

    bool ok() const { return !error_.has_value(); }
    const DecodeError& error() const { return *error_; }
    void fail(DecodeError error)
    {
        if (!error_) error_ = std::move(error);
    }

    // The member under `key`, or nullptr when it is missing or null (or the reader has failed).
    const Json* present(std::string_view key) const
    {
        if (error_) return nullptr;
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }

    // A plain value (text, Boolean, integer, number): missing or null leaves `field` as it is.
    template <class T>
    DuziObjectReader& optional(std::string_view key, T& field)
    {
        if (const Json* value = present(key)) take(key, decodeValue<T>(*value), field);
        return *this;
    }

    // A text of at most maxBytes bytes: missing or null leaves `field` as it is.
    DuziObjectReader& text(std::string_view key, std::string& field, std::size_t maxBytes = kShortTextBytes)
    {
        if (const Json* value = present(key)) {
            std::string decoded;
            take(key, decodeValue<std::string>(*value), decoded);
            if (!ok()) return *this;
            if (decoded.size() > maxBytes)
                fail(duzi_json::tooLong(key, maxBytes));
            else
                field = std::move(decoded);
        }
        return *this;
    }

    // A text of at most maxBytes bytes that must be there.
    DuziObjectReader& requiredText(std::string_view key, std::string& field, std::size_t maxBytes = kShortTextBytes)
    {
        if (!error_ && !present(key)) fail(json_detail::missingKey(key));
        return text(key, field, maxBytes);
    }

    // A plain value that must be there (null counts as missing).
    template <class T>
    DuziObjectReader& required(std::string_view key, T& field)
    {
        if (error_) return *this;
        if (const Json* value = present(key))
            take(key, decodeValue<T>(*value), field);
        else
            fail(json_detail::missingKey(key));
        return *this;
    }

    // A plain value kept absent when the key is missing or null.
    template <class T>
    DuziObjectReader& optional(std::string_view key, std::optional<T>& field)
    {
        if (const Json* value = present(key)) {
            T decoded{};
            take(key, decodeValue<T>(*value), decoded);
            if (ok()) field = std::move(decoded);
        }
        return *this;
    }

    // A stored case name, strictly: a name that is no case fails.
    template <class Enum>
    DuziObjectReader& strictCase(std::string_view key, Enum& field)
    {
        if (error_) return *this;
        take(key, readDuziCase(object_, key, field), field, /*alreadyKeyed=*/true);
        return *this;
    }

    // A stored case name, leniently: a name that is no case reads as `unknown`; not text still fails.
    template <class Enum>
    DuziObjectReader& lenientCase(std::string_view key, Enum& field, Enum unknown)
    {
        if (const Json* value = present(key)) {
            if (!value->is_string()) {
                fail(json_detail::inKey(key, DecodeError{"expected a string, found " +
                                                         std::string(jsonTypeName(*value))}));
                return *this;
            }
            field = duziCaseNamed<Enum>(value->get_ref<const std::string&>()).value_or(unknown);
        }
        return *this;
    }

    // A nested record: missing or null leaves `field` as it is.
    template <class T, class Decode>
    DuziObjectReader& record(std::string_view key, T& field, Decode decode)
    {
        if (const Json* value = present(key)) take(key, decode(*value), field);
        return *this;
    }

    // A nested record kept absent when the key is missing or null.
    template <class T, class Decode>
    DuziObjectReader& record(std::string_view key, std::optional<T>& field, Decode decode)
    {
        if (const Json* value = present(key)) {
            auto decoded = decode(*value);
            if (!decoded)
                fail(decoded.error().within(key));
            else
                field = std::move(*decoded);
        }
        return *this;
    }

    // A list of records: missing or null leaves `field` as it is; one bad element fails the list.
    template <class T, class Decode>
    DuziObjectReader& list(std::string_view key, std::vector<T>& field, Decode decode)
    {
        if (const Json* value = present(key)) {
            if (!value->is_array()) {
                fail(json_detail::inKey(key, DecodeError{"expected an array, found " +
                                                         std::string(jsonTypeName(*value))}));
                return *this;
            }
            std::vector<T> items;
            items.reserve(value->size());
            for (std::size_t i = 0; i < value->size(); ++i) {
                auto decoded = decode((*value)[i]);
                if (!decoded) {
                    fail(decoded.error().within(std::string(key) + "[" + std::to_string(i) + "]"));
                    return *this;
                }
                items.push_back(std::move(*decoded));
            }
            field = std::move(items);
        }
        return *this;
    }

    // An object of at most `maximumEntries` members whose values each decode with `decode`; missing or
    // null leaves `field` as it is. The bound keeps a hostile document from growing a map without limit.
    template <class T, class Decode>
    DuziObjectReader& map(std::string_view key, std::map<std::string, T>& field, std::size_t maximumEntries,
                          Decode decode)
    {
        if (const Json* value = present(key)) {
            if (!value->is_object()) {
                fail(json_detail::inKey(key, DecodeError{"expected an object, found " +
                                                         std::string(jsonTypeName(*value))}));
                return *this;
            }
            if (value->size() > maximumEntries) {
                fail(json_detail::inKey(key, DecodeError{"more than " + std::to_string(maximumEntries) +
                                                         " entries"}));
                return *this;
            }
            std::map<std::string, T> entries;
            for (const auto& [name, member] : value->items()) {
                if (name.size() > kShortTextBytes) {
                    fail(json_detail::inKey(key, DecodeError{"a key is longer than " +
                                                             std::to_string(kShortTextBytes) + " bytes"}));
                    return *this;
                }
                auto decoded = decode(member);
                if (!decoded) {
                    fail(decoded.error().within(std::string(key) + "." + name));
                    return *this;
                }
                entries.insert_or_assign(name, std::move(*decoded));
            }
            field = std::move(entries);
        }
        return *this;
    }

    // Decodes a text of at most kShortTextBytes bytes (for the values of maps).
    static Decoded<std::string> shortText(const Json& value)
    {
        auto decoded = decodeValue<std::string>(value);
        if (decoded && decoded->size() > kShortTextBytes)
            return DecodeError{"text longer than " + std::to_string(kShortTextBytes) + " bytes"};
        return decoded;
    }

private:
    template <class T, class Field>
    void take(std::string_view key, Decoded<T> decoded, Field& field, bool alreadyKeyed = false)
    {
        if (!decoded)
            fail(alreadyKeyed ? decoded.error() : json_detail::inKey(key, decoded.error()));
        else
            field = std::move(*decoded);
    }

    const Json& object_;
    std::optional<DecodeError> error_;
};

} // namespace vorn
