#include "platform/fake/UsKeyboardLayout.h"

#include <array>
#include <string_view>
#include <utility>

namespace vorn {
namespace {

// What the US layout types at each macOS virtual key code with no modifier held. Return, Tab,
// Space and Escape type control characters or blanks, as a real layout reports them.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 69> kKeys{{
    {0, "a"},  {1, "s"},   {2, "d"},  {3, "f"},   {4, "h"},  {5, "g"},  {6, "z"},  {7, "x"},  {8, "c"},
    {9, "v"},  {11, "b"},  {12, "q"}, {13, "w"},  {14, "e"}, {15, "r"}, {16, "y"}, {17, "t"}, {18, "1"},
    {19, "2"}, {20, "3"},  {21, "4"}, {22, "6"},  {23, "5"}, {24, "="}, {25, "9"}, {26, "7"}, {27, "-"},
    {28, "8"}, {29, "0"},  {30, "]"}, {31, "o"},  {32, "u"}, {33, "["}, {34, "i"}, {35, "p"}, {36, "\r"},
    {37, "l"}, {38, "j"},  {39, "'"}, {40, "k"},  {41, ";"}, {42, "\\"}, {43, ","}, {44, "/"}, {45, "n"},
    {46, "m"}, {47, "."},  {48, "\t"}, {49, " "}, {50, "`"}, {53, "\x1B"},
    {65, "."}, {67, "*"},  {69, "+"}, {75, "/"},  {76, "\x03"}, {78, "-"}, {81, "="},
    {82, "0"}, {83, "1"},  {84, "2"}, {85, "3"},  {86, "4"}, {87, "5"}, {88, "6"}, {89, "7"}, {91, "8"},
    {92, "9"}, {10, "\xC2\xA7"}, // the ISO section key
}};

} // namespace

std::optional<std::string> UsKeyboardLayout::textForKey(std::uint16_t macKeyCode) const
{
    for (const auto& [code, text] : kKeys)
        if (code == macKeyCode) return std::string(text);
    return std::nullopt;
}

} // namespace vorn
