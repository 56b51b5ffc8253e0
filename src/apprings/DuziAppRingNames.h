#pragma once
// Names of app rings the program gives: unique within the set (compared in lower case), and never
// longer than an app-ring file may carry, so that whatever this program exports imports again.

#include "model/DuziAppProfileSet.h"

#include <string>
#include <string_view>

namespace vorn {

// The name cut to DuziAppProfile::maximumNameLength characters.
std::string cappedAppRingName(std::string_view name);

// The wished name trimmed of white space and line breaks ("App ring" when nothing is left) when no
// profile has it in any letter case; otherwise the first free of name + " 2", " 3", … The name is cut
// so that the result, number included, stays within DuziAppProfile::maximumNameLength characters.
std::string uniqueName(const DuziAppProfileSet& set, std::string_view wish);

} // namespace vorn
