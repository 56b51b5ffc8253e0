#pragma once
// Roman numerals for numbered ring names ("Vorn II").

#include <optional>
#include <string>

namespace vorn::DuziRoman {

// The numeral of 1 to 3999; none outside that range.
std::optional<std::string> numeral(long long number);

} // namespace vorn::DuziRoman
