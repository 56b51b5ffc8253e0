#pragma once
// Finds the installed desktop file (XDG "applications" folders) that belongs to a window, so that
// a window can be named by its desktop-file id, the Linux stand-in for a bundle identifier.
//
// Desktop files come from outside: each is read only up to a size bound, the scan is bounded in
// depth and count, and unreadable or malformed files are skipped.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vorn {

class DesktopAppIndex {
public:
    struct Entry {
        std::string id;             // file name without ".desktop"; subfolders joined with '-'
        std::string startupWMClass; // empty when the file names none
        std::string path;           // the desktop file
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct WindowNames {
        std::string_view gtkApplicationID;
        std::string_view wmClassClass;
        std::string_view wmClassInstance;
    };

    static constexpr std::size_t maxFileBytes = 256 * 1024;
    static constexpr std::size_t maxEntries = 20000;
    static constexpr int maxDepth = 4;

    // The applications folders in precedence order: $XDG_DATA_HOME (or ~/.local/share), then
    // each of $XDG_DATA_DIRS (or /usr/local/share:/usr/share), each with "/applications".
    static std::vector<std::filesystem::path> standardFolders();

    explicit DesktopAppIndex(std::vector<std::filesystem::path> folders);

    // Reads the folders again. The first folder that holds an id wins, as in the desktop menu.
    void refresh();

    // The desktop-file id for a window, compared without regard to case: a desktop file whose id
    // equals the GTK application id; else one whose StartupWMClass equals the WM_CLASS class or
    // instance; else one whose id equals the class or instance; else one whose id's last
    // dot-separated part does. Scans on first use.
    std::optional<std::string> match(const WindowNames& names);

    const std::vector<Entry>& entries();

    // The desktop file of an id (exact match); none when no shown application entry has it.
    std::optional<std::string> pathOf(std::string_view id);

    // The StartupWMClass of a desktop file's text, when it is an application entry that is not
    // hidden; none for any other file. Empty text when the entry names no class.
    static std::optional<std::string> readApplicationEntry(std::string_view text);

private:
    void scanFolder(const std::filesystem::path& folder, std::unordered_set<std::string>& known);

    std::vector<std::filesystem::path> folders_;
    std::vector<Entry> entries_;
    bool scanned_ = false;
};

} // namespace vorn
