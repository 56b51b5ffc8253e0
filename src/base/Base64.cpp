/*
 * Packs bytes three at a time into 24-bit groups written as four 6-bit letters, and turns such
 * text back into bytes. Encoding looks letters up in kAlphabet while decoding computes their
 * values by range in sextet, so the two must agree. Nothing is kept between calls.
 */
#include "base/Base64.h"

namespace vorn {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for any other character. "=" is among those, which is how the decoder
// refuses padding in a wrong place, as in "xx=x" or "x===".
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    std::size_t rest = bytes.size() - i;
    // One byte fills two letters, the second with four zero bits at its end: "M" gives 19 and 16,
    // so "TQ==".
    if (rest == 1) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string base64Encode(std::string_view bytes)
{
    return base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text)
{
    // Empty text passes and decodes to an empty vector, not to none.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Padding may only end the last group: "xx==" or "xxx=".
        int padding = 0;
        if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t v = 0;
        for (int k = 0; k < 4 - padding; ++k) {
            int s = sextet(text[i + static_cast<std::size_t>(k)]);
            if (s < 0) return std::nullopt;
            v = v << 6 | static_cast<std::uint32_t>(s);
        }
        // Moves a short group to its full 24-bit place, so the bytes come out at the same shifts.
        // "TQ==" becomes 0x4D0000, while "TR==" becomes 0x4D1000 and is refused.
        v <<= 6 * padding;
        // Bits that the padding stands in for must be zero, or two texts would decode alike.
        if (padding == 2 && (v & 0xFFFF) != 0) return std::nullopt;
        if (padding == 1 && (v & 0xFF) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

} // namespace vorn
