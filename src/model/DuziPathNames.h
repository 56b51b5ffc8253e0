#pragma once
// Names taken from paths and links for slots that have no title of their own.

#include <string>
#include <string_view>

namespace vorn {

// The last component of a path, trailing slashes ignored, without its extension ("Safari.app" gives
// "Safari", "notes.tar.gz" gives "notes.tar"); a name that only starts with a dot keeps it.
std::string pathNameWithoutExtension(std::string_view path);

// The host of a link ("https://user@example.com:8080/x" gives "example.com"); empty when the text is
// no link with a scheme and an authority, or the authority names no host.
std::string linkHost(std::string_view link);

} // namespace vorn
