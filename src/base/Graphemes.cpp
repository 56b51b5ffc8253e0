#include "base/Graphemes.h"

#include <utf8proc.h>

namespace vorn {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Walks the text one code point at a time and hands each to `visit(bytes, startsCharacter)`, where
// `bytes` is the code point's valid UTF-8 (U+FFFD for an invalid byte). Stops when visit returns false.
template <class Visit>
void walk(std::string_view text, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1; // -1: start of text or after an invalid byte
    utf8proc_ssize_t at = 0;
    while (at < size) {
        utf8proc_int32_t codepoint = 0;
        utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &codepoint);
        bool valid = length > 0 && codepoint >= 0;
        bool starts;
        std::string_view piece;
        if (valid) {
            starts = previous < 0 || utf8proc_grapheme_break_stateful(previous, codepoint, &state);
            piece = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
            previous = codepoint;
            at += length;
        } else {
            // A stray byte stands alone: it breaks before and after and restarts the segmentation.
            starts = true;
            piece = kReplacement;
            previous = -1;
            state = 0;
            at += 1;
        }
        if (!visit(piece, starts)) return;
    }
}

} // namespace

std::size_t graphemeCount(std::string_view utf8)
{
    std::size_t count = 0;
    walk(utf8, [&](std::string_view, bool starts) {
        if (starts) ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t n)
{
    std::string out;
    std::size_t count = 0;
    walk(utf8, [&](std::string_view piece, bool starts) {
        if (starts && ++count > n) return false;
        out += piece;
        return true;
    });
    return out;
}

std::string limitedForDisplay(std::string_view utf8, std::size_t limit)
{
    if (limit == 0) return {};
    if (graphemeCount(utf8) <= limit) return graphemePrefix(utf8, limit);
    return graphemePrefix(utf8, limit - 1) + "\u2026";
}

} // namespace vorn
