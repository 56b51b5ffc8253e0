#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding.
// The decoder is strict: it accepts exactly what the encoder writes and nothing else (no white space,
// no missing or misplaced padding, no bits set in the padding), so one byte sequence has one text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace vorn
