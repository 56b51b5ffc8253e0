#pragma once
// The title of a text slot that has no title of its own: the first non-empty line of its text,
// shortened at a word boundary when it is long.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// "Text" when the text has no visible first line; the line itself when it has at most `limit`
// characters; otherwise its first `limit` characters cut back to the last space, stripped of
// trailing " ,.;:-", followed by "…".
std::string textSlotTitle(std::string_view text, std::size_t limit);

} // namespace vorn
