#include "model/DuziRoman.h"

#include <array>
#include <string_view>
#include <utility>

namespace vorn::DuziRoman {

std::optional<std::string> numeral(long long number)
{
    static constexpr std::array<std::pair<int, std::string_view>, 13> kPairs{{
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
    }};
    if (number < 1 || number > 3999) return std::nullopt;
    std::string text;
    for (const auto& [value, letters] : kPairs)
        while (number >= value) {
            text += letters;
            number -= value;
        }
    return text;
}

} // namespace vorn::DuziRoman
