#pragma once
// Choosing a file to open or a place to save, as the settings window's open and save panels do.
// Behind an interface so that the import and export flows are plain logic tested without a window.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class DuziFileChooser {
public:
    virtual ~DuziFileChooser() = default;
    // A JSON file to open, or none when the user cancels. `message` is shown in the panel.
    virtual std::optional<std::string> chooseFileToOpen(std::string_view message) = 0;
    // Where to save a JSON file, proposing `proposedName`; none when the user cancels. `message` is
    // shown in the panel.
    virtual std::optional<std::string> chooseFileToSave(std::string_view proposedName, std::string_view message) = 0;
};

} // namespace vorn
