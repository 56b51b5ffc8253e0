/*
 * Rewrites text so that characters which act without being seen become visible. The bytes are
 * repaired first, then each character is decoded and either kept, swapped for a control picture or
 * spelled out as its code point.
 */
#include "actions/DuziVisibleText.h"

#include "actions/DuziTextLines.h"

#include "base/Utf8.h"

#include <cstdio>

namespace vorn::DuziActionEngine {

namespace {

bool hidesOrReorders(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x00AD || c == 0x061C || c == 0x115F || c == 0x1160
        || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || c == 0xFEFF || c == 0xFFA0
        || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

} // namespace

std::string visibleText(std::string_view text)
{
    // The decoding below trusts the lead byte for the length, which holds only for well-formed
    // text.
    const std::string valid = repairedUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const unsigned char lead = static_cast<unsigned char>(valid[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Drops the length bits of the lead byte. E2 80 AE starts as 2, becomes 0x80, then 0x202E,
        // and is written as "<U+202E>".
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < valid.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
        if (c == '\n' || c == '\t') {
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // Escape, 0x1B, becomes U+241B.
            appendUtf8(out, 0x2400 + c);
        } else if (c == 0x7F) {
            // Delete lies outside that run of pictures, so it needs its own.
            appendUtf8(out, 0x2421);
        } else if (hidesOrReorders(c)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "<U+%04X>", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out.append(valid, i, length);
        }
        i += length;
    }
    return out;
}

} // namespace vorn::DuziActionEngine
