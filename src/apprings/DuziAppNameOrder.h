#pragma once
// The order apps are listed in: by name under Unicode case folding, so "éditeur" and "Éditeur" sit
// together; names that fold alike are ordered by their exact text, so the order never depends on
// where an app was found.

#include <string>
#include <string_view>

namespace vorn {

// The name case-folded (invalid UTF-8 is compared as it is).
std::string caseFoldedName(std::string_view name);

bool appNameLess(std::string_view a, std::string_view b);

} // namespace vorn
