#include "base/HexColour.h"

#include "base/HexDigit.h"
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

// Length in bytes of a white-space or line-break character (ASCII or the Unicode spaces that a
// pasted colour may carry) at the start of `text`, 0 when there is none.
std::size_t leadingSpace(std::string_view text)
{
    if (text.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    static constexpr std::string_view multiByte[] = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    for (auto space : multiByte)
        if (text.starts_with(space)) return space.size();
    return 0;
}

std::size_t trailingSpace(std::string_view text)
{
    if (text.empty()) return 0;
    unsigned char last = static_cast<unsigned char>(text.back());
    if (last == ' ' || (last >= '\t' && last <= '\r')) return 1;
    for (std::size_t size : {2u, 3u})
        if (text.size() >= size && leadingSpace(text.substr(text.size() - size)) == size) return size;
    return 0;
}

// A byte that is neither a space nor part of a multi-byte character (a Unicode space is one).
bool plainByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && u != ' ' && !(u >= '\t' && u <= '\r');
}

std::string_view trimmed(std::string_view text)
{
    // Colours mostly come as written ("#RRGGBB"): with a plain byte at either end there is nothing to
    // trim, and the Unicode spaces are not looked for (a seat's lamp reads its colour every frame).
    if (!text.empty() && plainByte(text.front()) && plainByte(text.back())) return text;
    while (std::size_t n = leadingSpace(text)) text.remove_prefix(n);
    while (std::size_t n = trailingSpace(text)) text.remove_suffix(n);
    return text;
}

int byteOf(double component)
{
    if (!(component > 0)) return 0; // also NaN
    if (component >= 1) return 255;
    return static_cast<int>(std::lround(component * 255.0));
}

} // namespace

std::optional<Rgba> parseHexColour(std::string_view text)
{
    text = trimmed(text);
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        v = v << 4 | static_cast<std::uint32_t>(digit);
    }
    return Rgba{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1.0};
}

Rgba hexColourOr(std::string_view text, Rgba fallback)
{
    return parseHexColour(text).value_or(fallback);
}

Rgba colourFromHex(std::string_view text)
{
    return hexColourOr(text, kHexColourFallback);
}

std::string hexColour(const Rgba& colour)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (double part : {colour.red, colour.green, colour.blue}) {
        int byte = byteOf(part);
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0xF]);
    }
    return out;
}

} // namespace vorn
