#pragma once
// System symbols do not exist on this desktop. The program's own tables name them (the kinds' default
// icons, the built-in rings, the command tables, the run commands, the settings pages), so each such
// name is drawn as a library icon of like meaning. A name outside this table draws nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziSystemSymbols {

// The library symbol name ("lc." …) that stands in for a system symbol name, if any.
std::optional<std::string> standIn(std::string_view systemName);
// Every system name the table knows, for checks.
std::vector<std::string> knownNames();

} // namespace vorn::DuziSystemSymbols
