/*
 * Points a folder install's desktop entry at the tree it ships in and keeps the user's copy
 * current. refresh reads the shipped entry, has text rewrite it, and compares the result with the
 * entry in the data folder before writing. Both files go through readSmall, so an unreadable or
 * oversized one counts as absent.
 */
#include "updates/DuziFolderMenuEntry.h"

#include "base/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace vorn {

namespace {

constexpr std::uintmax_t largestEntry = 64 * 1024;

std::optional<std::string> readSmall(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > largestEntry) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A path as one word of an Exec line: quoted, with the characters the format reserves escaped.
std::string execWord(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        // A line break would end the Exec line early, so it is dropped.
        if (c == '\n' || c == '\r') continue;
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // The format reads % as the start of a field code, so it is doubled: /opt/a$b/5% becomes
        // "/opt/a\$b/5%%".
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string DuziFolderMenuEntry::text(const std::string& shippedEntry, const std::filesystem::path& installRoot, const std::string& appId)
{
    std::istringstream lines(shippedEntry);
    std::string out, line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        // Each group header switches the flag, so keys of other groups are copied unchanged.
        if (line.starts_with("[")) inMainGroup = line == "[Desktop Entry]";
        if (inMainGroup && line.starts_with("Exec="))
            line = "Exec=" + execWord((installRoot / "bin/vorn").string());
        else if (inMainGroup && line.starts_with("TryExec="))
            continue;
        else if (inMainGroup && line.starts_with("Icon="))
            line = "Icon=" + (installRoot / "share/icons/hicolor/scalable/apps" / (appId + ".svg")).string();
        // Ends the last line with a newline even if the shipped file lacks one.
        out += line + "\n";
    }
    return out;
}

std::optional<std::string> DuziFolderMenuEntry::refresh(const std::filesystem::path& installRoot, const std::filesystem::path& dataHome,
                                                        const std::string& appId)
{
    const std::string name = appId + ".desktop";
    const auto shipped = readSmall(installRoot / "share/applications" / name);
    if (!shipped) return "The folder install carries no desktop entry.";
    const std::string wanted = text(*shipped, installRoot, appId);
    const std::filesystem::path entry = dataHome / "applications" / name;
    // An absent entry yields nullopt, which never equals the wanted text, so a first start falls
    // through to the write.
    if (readSmall(entry) == wanted) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(entry.parent_path(), error);
    if (error) return "The applications folder could not be made (" + error.message() + ").";
    if (auto reason = writeFileAtomically(entry.string(), wanted)) return "The app menu entry could not be written (" + *reason + ").";
    return std::nullopt;
}

} // namespace vorn
