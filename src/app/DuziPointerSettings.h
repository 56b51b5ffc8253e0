#pragma once
// Where the desktop keeps its pointer settings: the first of the known settings tools that is
// installed, with the arguments that open its mouse page; none when the desktop has none of them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziPointerSettingsCommand {
    std::string executable; // as found
    std::vector<std::string> arguments;
    friend bool operator==(const DuziPointerSettingsCommand&, const DuziPointerSettingsCommand&) = default;
};

// `find` looks a program name up (along the PATH in the program) and gives its path, or none.
std::optional<DuziPointerSettingsCommand>
duziPointerSettingsCommand(const std::function<std::optional<std::string>(const std::string&)>& find);

} // namespace vorn
