#include "base/Json.h"

#include <limits>
#include <vector>

namespace vorn {

DecodeError DecodeError::within(std::string_view context) const
{
    std::string text{context};
    text += ": ";
    text += message;
    return DecodeError{std::move(text)};
}

std::string_view jsonTypeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "array";
    case Json::value_t::string: return "string";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number";
    case Json::value_t::binary: return "binary";
    case Json::value_t::discarded: return "discarded";
    }
    return "unknown";
}

namespace {

DecodeError expected(std::string_view what, const Json& found)
{
    std::string text = "expected ";
    text += what;
    text += ", found ";
    text += jsonTypeName(found);
    return DecodeError{std::move(text)};
}

// Nesting depth of arrays and objects, found by scanning the text before nlohmann builds anything.
// Strings are skipped (a bracket inside one does not count). Malformed text is left to the parser.
bool nestingWithin(std::string_view text, int maxDepth)
{
    if (maxDepth < 0) return false;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) return false;
            break;
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return true;
}

// True when every number in the tree is finite. Depth is already bounded by the caller.
bool allFinite(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_float: return std::isfinite(value.get_ref<const Json::number_float_t&>());
    case Json::value_t::array:
    case Json::value_t::object:
        for (const auto& child : value)
            if (!allFinite(child)) return false;
        return true;
    default: return true;
    }
}

// Walks the tree without recursion (a tree built in code may be arbitrarily deep) and checks what
// JSON text cannot carry or what parseJson would refuse to read back.
bool writable(const Json& root)
{
    struct Frame {
        const Json* value;
        int depth;
    };
    std::vector<Frame> pending{{&root, 0}};
    while (!pending.empty()) {
        Frame frame = pending.back();
        pending.pop_back();
        const Json& value = *frame.value;
        if (value.is_number_float() && !std::isfinite(value.get_ref<const Json::number_float_t&>())) return false;
        if (value.is_binary() || value.is_discarded()) return false;
        if (value.is_structured()) {
            if (frame.depth + 1 > kJsonMaxDepth) return false;
            for (const auto& child : value) pending.push_back({&child, frame.depth + 1});
        }
    }
    return true;
}

template <class Integer>
Decoded<Integer> decodeInteger(const Json& value, std::string_view what)
{
    using Limits = std::numeric_limits<Integer>;
    if (value.is_number_unsigned()) {
        auto n = value.get_ref<const Json::number_unsigned_t&>();
        if (n <= static_cast<std::uint64_t>(Limits::max())) return static_cast<Integer>(n);
    } else if (value.is_number_integer()) {
        auto n = value.get_ref<const Json::number_integer_t&>();
        if (n >= static_cast<std::int64_t>(Limits::min()) && n <= static_cast<std::int64_t>(Limits::max()))
            return static_cast<Integer>(n);
    } else if (value.is_number_float()) {
        // A whole number written as 3.0 still reads; the bounds are exact powers of two, so the
        // comparison is exact even for 64-bit integers.
        double n = value.get_ref<const Json::number_float_t&>();
        double low = static_cast<double>(Limits::min());
        double high = -low; // 2^(bits-1), one past the maximum
        if (std::isfinite(n) && n == std::trunc(n) && n >= low && n < high) return static_cast<Integer>(n);
    }
    return expected(what, value);
}

} // namespace

Decoded<Json> parseJson(std::string_view text, int maxDepth)
{
    // nlohmann's lexer takes a NUL byte for the end of input, which would let "[1]\0garbage" through.
    // Valid JSON never holds a raw NUL (inside strings it must be escaped).
    if (text.find('\0') != std::string_view::npos) return DecodeError{"not JSON: the text holds a NUL byte"};
    if (!nestingWithin(text, maxDepth))
        return DecodeError{"too deep: nesting of arrays and objects exceeds " + std::to_string(maxDepth) + " levels"};
    Json value;
    try {
        value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                            /*ignore_comments=*/false);
    } catch (const Json::exception& error) {
        return DecodeError{std::string{"not JSON: "} + error.what()};
    } catch (...) {
        return DecodeError{"not JSON: the text could not be parsed"};
    }
    if (!allFinite(value)) return DecodeError{"not JSON: a number is too large"};
    return value;
}

std::optional<std::string> dumpJson(const Json& value, int indent)
{
    if (!writable(value)) return std::nullopt;
    try {
        return value.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (...) {
        return std::nullopt; // invalid UTF-8 in a string, or out of memory
    }
}

template <>
Decoded<std::string> decodeValue<std::string>(const Json& value)
{
    if (!value.is_string()) return expected("a string", value);
    return value.get_ref<const std::string&>();
}

template <>
Decoded<bool> decodeValue<bool>(const Json& value)
{
    if (!value.is_boolean()) return expected("a boolean", value);
    return value.get<bool>();
}

template <>
Decoded<int> decodeValue<int>(const Json& value)
{
    return decodeInteger<int>(value, "a 32-bit integer");
}

template <>
Decoded<std::int64_t> decodeValue<std::int64_t>(const Json& value)
{
    return decodeInteger<std::int64_t>(value, "a 64-bit integer");
}

template <>
Decoded<double> decodeValue<double>(const Json& value)
{
    if (!value.is_number()) return expected("a number", value);
    double n = value.get<double>();
    if (!std::isfinite(n)) return expected("a finite number", value);
    return n;
}

template <>
Decoded<Json> decodeValue<Json>(const Json& value)
{
    return value;
}

namespace json_detail {

Decoded<const Json*> member(const Json& object, std::string_view key)
{
    if (!object.is_object()) return expected("an object", object);
    auto found = object.find(key);
    if (found == object.end()) return static_cast<const Json*>(nullptr);
    return &*found;
}

DecodeError missingKey(std::string_view key)
{
    return DecodeError{"missing key \"" + std::string{key} + "\""};
}

DecodeError inKey(std::string_view key, const DecodeError& error)
{
    return error.within("key \"" + std::string{key} + "\"");
}

DecodeError unknownName(std::string_view key, std::string_view name)
{
    return DecodeError{"unknown enumeration name \"" + std::string{name} + "\" for key \"" + std::string{key} + "\""};
}

} // namespace json_detail

} // namespace vorn
