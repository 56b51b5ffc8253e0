#include "apprings/menus/DuziMenuKeyCodes.h"

#include "model/DuziKeystroke.h"

#include <array>
#include <utility>

namespace vorn {

namespace {

// The ANSI key codes of the US layout.
constexpr std::array<std::pair<char, std::uint16_t>, 47> menuKeyCodes{{
    {'a', 0},   {'s', 1},   {'d', 2},   {'f', 3},   {'h', 4},   {'g', 5},   {'z', 6},   {'x', 7},
    {'c', 8},   {'v', 9},   {'b', 11},  {'q', 12},  {'w', 13},  {'e', 14},  {'r', 15},  {'y', 16},
    {'t', 17},  {'1', 18},  {'2', 19},  {'3', 20},  {'4', 21},  {'6', 22},  {'5', 23},  {'=', 24},
    {'9', 25},  {'7', 26},  {'-', 27},  {'8', 28},  {'0', 29},  {']', 30},  {'o', 31},  {'u', 32},
    {'[', 33},  {'i', 34},  {'p', 35},  {'l', 37},  {'j', 38},  {'\'', 39}, {'k', 40},  {';', 41},
    {'\\', 42}, {',', 43},  {'/', 44},  {'n', 45},  {'m', 46},  {'.', 47},  {'`', 50},
}};

} // namespace

std::optional<std::uint16_t> menuKeyCode(std::string_view character)
{
    if (character.size() != 1) return std::nullopt;
    for (const auto& [c, code] : menuKeyCodes)
        if (c == character[0]) return code;
    return std::nullopt;
}

std::optional<char> menuShortcutCharacter(std::string_view text)
{
    if (text.size() != 1) return std::nullopt; // the table holds ASCII only, so one character is one byte
    char c = text[0];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!menuKeyCode(std::string_view(&c, 1))) return std::nullopt;
    return c;
}

std::uint64_t menuModifierFlags(std::optional<std::int64_t> mask)
{
    if (!mask) return DuziKeystroke::commandFlag;
    std::uint64_t flags = 0;
    if (*mask & 1) flags |= DuziKeystroke::shiftFlag;
    if (*mask & 2) flags |= DuziKeystroke::optionFlag;
    if (*mask & 4) flags |= DuziKeystroke::controlFlag;
    if (!(*mask & 8)) flags |= DuziKeystroke::commandFlag;
    return flags;
}

} // namespace vorn
