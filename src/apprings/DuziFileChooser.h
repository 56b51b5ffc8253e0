#pragma once
// Choosing a file to open or a place to save, as the settings window's open and save panels do.
// Behind an interface so that the import and export flows are plain logic tested without a window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// What an open panel for slot targets offers: apps (desktop entries), files, folders.
struct DuziItemChoice {
    std::string message;          // shown in the panel
    std::string prompt = "Choose"; // the accepting button
    std::string startFolder;      // empty: the panel's own start
    bool foldersAllowed = false;
    bool desktopEntriesOnly = false;
    bool multiple = false;
};

class DuziFileChooser {
public:
    virtual ~DuziFileChooser() = default;
    // A JSON file to open, or none when the user cancels. `message` is shown in the panel.
    virtual std::optional<std::string> chooseFileToOpen(std::string_view message) = 0;
    // Where to save a JSON file, proposing `proposedName`; none when the user cancels. `message` is
    // shown in the panel.
    virtual std::optional<std::string> chooseFileToSave(std::string_view proposedName, std::string_view message) = 0;
    // The chosen paths in the panel's order; empty when the user cancels. A chooser that cannot show
    // such a panel chooses nothing.
    virtual std::vector<std::string> chooseItems(const DuziItemChoice& choice)
    {
        (void)choice;
        return {};
    }
};

} // namespace vorn
