#pragma once
// A file name's type in the shared MIME database (Qt's reading of it), and every type that type
// inherits, for the open concern: judged by the name alone, as the file may not be there yet.

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::vector<std::string> sharedMimeTypes(std::string_view fileName);

} // namespace vorn
