#pragma once
// Keeps a short last word from ending up alone on the last line of a wrapped text: the last two words
// are joined with a no-break space, and the third-last too when the last two are shorter than
// `minimumTail` characters (user-perceived characters). Only U+0020 counts as a space; a text whose
// last space is already a no-break space is left as it is.

#include <string>
#include <string_view>

namespace vorn {

std::string keepWordsTogether(std::string_view text, int minimumTail);

} // namespace vorn
