#pragma once
// SHA-256 digests, written as 64 lower-case hexadecimal digits.

#include <string>
#include <string_view>

namespace vorn {

std::string sha256Hex(std::string_view bytes);

} // namespace vorn
