#include "model/DuziText.h"

#include <utf8proc.h>

namespace vorn::duzi_text {
namespace {

struct Decoded {
    char32_t codePoint; // U+FFFD for a malformed byte
    std::size_t length;
    bool wellFormed;
};

Decoded decodeAt(std::string_view text, std::size_t at)
{
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                    static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
    if (n <= 0) return {0xFFFD, 1, false};
    return {static_cast<char32_t>(cp), static_cast<std::size_t>(n), true};
}

// The start of the code point that ends just before `end` (at most four bytes back).
std::size_t previousStart(std::string_view text, std::size_t end)
{
    for (std::size_t back = 1; back <= 4 && back <= end; ++back) {
        const std::size_t start = end - back;
        const auto d = decodeAt(text, start);
        if (d.wellFormed && start + d.length == end) return start;
    }
    return end - 1;
}

bool trims(char32_t c, bool lineBreaks) { return isWhitespace(c) || (lineBreaks && isLineBreak(c)); }

} // namespace

bool isWhitespace(char32_t c)
{
    if (c == U'\t') return true;
    if (c > 0x10FFFF) return false;
    return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS;
}

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string_view trimmed(std::string_view text, bool lineBreaks)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto d = decodeAt(text, begin);
        if (!trims(d.codePoint, lineBreaks)) break;
        begin += d.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previousStart(text, end);
        if (!trims(decodeAt(text, start).codePoint, lineBreaks)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> nonEmptyLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto d = decodeAt(text, at);
        if (isLineBreak(d.codePoint)) {
            if (at > lineStart) lines.push_back(text.substr(lineStart, at - lineStart));
            lineStart = at + d.length;
        }
        at += d.length;
    }
    if (text.size() > lineStart) lines.push_back(text.substr(lineStart));
    return lines;
}

namespace {

template <class Map>
std::string mapped(std::string_view text, Map map)
{
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto d = decodeAt(text, at);
        if (!d.wellFormed) {
            result += text.substr(at, 1); // a malformed byte is kept as it was
        } else {
            utf8proc_uint8_t buffer[4];
            const auto changed = map(static_cast<utf8proc_int32_t>(d.codePoint));
            const auto n = utf8proc_encode_char(changed, buffer);
            result.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        }
        at += d.length;
    }
    return result;
}

} // namespace

std::string upperCased(std::string_view text) { return mapped(text, utf8proc_toupper); }
std::string lowerCased(std::string_view text) { return mapped(text, utf8proc_tolower); }

} // namespace vorn::duzi_text
