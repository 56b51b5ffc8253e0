#pragma once
// Turns one or two ordinary spaces near the end of a text into no-break spaces, so that a wrapped text
// never ends with a lone word on its last line. From the end, the last white space decides: a no-break
// space leaves the text alone; an ordinary space becomes a no-break space, and so does the ordinary
// space before it when fewer than `tail` characters (user-perceived) follow that earlier space.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

std::string keepWordsTogether(std::string_view text, std::size_t tail);

} // namespace vorn
