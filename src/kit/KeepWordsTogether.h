#pragma once
// Keeps a short last word from ending up alone on the last line of a wrapped text: the last two words
// are joined with a no-break space, and the third-last too when the last two are shorter than `tail`
// characters (user-perceived). Only U+0020 counts as a space, and a space carrying a combining mark is
// none; a text whose last space is already a no-break space is left as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

std::string keepWordsTogether(std::string_view text, std::size_t tail);

} // namespace vorn
