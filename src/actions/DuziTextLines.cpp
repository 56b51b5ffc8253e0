/*
 * Repairs and splits raw text one byte at a time. sequenceLength decides what counts as
 * well-formed UTF-8, and repairedUtf8 copies or replaces bytes by its answer. splitLines and
 * trimmedBlanks return views into the caller's text, which must outlive them.
 */
#include "actions/DuziTextLines.h"

namespace vorn::DuziActionEngine {

namespace {

// char may be signed, and then bytes from 0x80 up would compare as negative numbers.
unsigned char byteAt(std::string_view text, std::size_t k) { return static_cast<unsigned char>(text[k]); }

// The length of the well-formed UTF-8 sequence at k, or 0.
std::size_t sequenceLength(std::string_view text, std::size_t k)
{
    const unsigned char lead = byteAt(text, k);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could only start over-long forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no over-long forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end when a sequence is
    // cut off.
    if (k + length > text.size()) return 0;
    if (byteAt(text, k + 1) < low || byteAt(text, k + 1) > high) return 0;
    // Starts at the third byte, since the second has already met its narrower range.
    for (std::size_t j = 2; j < length; ++j)
        if ((byteAt(text, k + j) & 0xC0) != 0x80) return 0;
    return length;
}

} // namespace

std::string repairedUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t k = 0;
    while (k < bytes.size()) {
        const std::size_t length = sequenceLength(bytes, k);
        if (length) {
            out.append(bytes.substr(k, length));
            k += length;
        } else {
            // Only one byte is skipped, so a valid character right after a bad byte is kept. E2 82
            // at the end of the text gives two replacement characters.
            out += "\xEF\xBF\xBD";
            ++k;
        }
    }
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t k = 0;
    // Adds the text since the last break if there is any, then steps over the break. In "a\r\n\nb"
    // the "\r" adds "a", both "\n" add nothing, and "b" is left for the end.
    const auto endLine = [&](std::size_t breakLength) {
        if (k > start) lines.push_back(text.substr(start, k - start));
        k += breakLength;
        start = k;
    };
    while (k < text.size()) {
        const unsigned char c = byteAt(text, k);
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f')
            endLine(1);
        else if (c == 0xC2 && k + 1 < text.size() && byteAt(text, k + 1) == 0x85)
            endLine(2); // next line
        else if (c == 0xE2 && k + 2 < text.size() && byteAt(text, k + 1) == 0x80
                 && (byteAt(text, k + 2) == 0xA8 || byteAt(text, k + 2) == 0xA9))
            endLine(3); // line and paragraph separators
        else
            ++k;
    }
    // The last line may have no break after it.
    if (k > start) lines.push_back(text.substr(start, k - start));
    return lines;
}

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

} // namespace vorn::DuziActionEngine
