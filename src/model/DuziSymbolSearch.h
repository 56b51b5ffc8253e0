#pragma once
// The symbol search behind the icon chooser: the program's own marks first, then the built-in
// line icons that the icon library finds.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The icon library's search: the lower-cased query in, icon names ("lc." …) out.
using DuziIconLibrarySearch = std::function<std::vector<std::string>(std::string_view)>;

// Symbol names for a query, each listed once. A blank query gives nothing.
std::vector<std::string> searchSymbols(std::string_view query, const DuziIconLibrarySearch& iconLibrary);

} // namespace vorn
