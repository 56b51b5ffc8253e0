#pragma once
// User-chosen colours are stored as "#RRGGBB" text. The reader is forgiving about surrounding white
// space, a missing "#" and letter case; the writer always produces "#" and six upper-case digits.

#include "base/Rgba.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The colour that colour text which does not read stands for: a light blue
// (red 0.48, green 0.64, blue 1; written back as #7AA3FF).
inline constexpr Rgba kHexColourFallback{0.48, 0.64, 1.0, 1.0};

// Trims white space and line breaks at both ends and one leading "#", then reads exactly six
// hexadecimal digits (either case) as red, green and blue bytes; opacity 1. Anything else (three or
// eight digits, a sign, any other character) gives none.
std::optional<Rgba> parseHexColour(std::string_view text);

// parseHexColour, or `fallback` when the text does not read.
Rgba hexColourOr(std::string_view text, Rgba fallback);

// parseHexColour, or kHexColourFallback: the reader for every stored custom colour. Never fails.
Rgba colourFromHex(std::string_view text);

// "#RRGGBB" in upper case. Each component is clamped to 0...1 (NaN counts as 0), times 255, rounded
// half away from zero; opacity is not written. So the stored text is always well-formed.
std::string hexColour(const Rgba& colour);

} // namespace vorn
