#include "platform/linux/XdgAutostartLoginItem.h"

#include "base/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vorn {

namespace {

constexpr std::uintmax_t kMaxEntryBytes = 64 * 1024;
// The name the entry had before it took the application id; a user's choice made under it still counts.
constexpr const char* kEarlierName = "vorn.desktop";

std::filesystem::path configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".config";
}

} // namespace

std::filesystem::path XdgAutostartLoginItem::standardPath()
{
    // Named by the application id, as the desktop entry the app menu shows.
    return configHome() / "autostart" / (std::string(VORN_APP_ID) + ".desktop");
}

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path entry, std::string programPath, std::string name)
    : entry_(std::move(entry)), programPath_(std::move(programPath)), name_(std::move(name))
{
}

std::string XdgAutostartLoginItem::quotedExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        if (c == '\n' || c == '\r') continue; // a line break would end the key
        quoted += c;
    }
    return quoted + "\"";
}

std::string XdgAutostartLoginItem::entryText(const std::string& programPath, const std::string& name)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + quotedExecArgument(programPath) + " "
        + std::string(loginArgument) + "\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
}

LoginItemStatus XdgAutostartLoginItem::status() const
{
    std::error_code error;
    const std::filesystem::path earlier = entry_.parent_path() / kEarlierName;
    const std::filesystem::path& entry = std::filesystem::is_regular_file(entry_, error) ? entry_ : earlier;
    if (!std::filesystem::is_regular_file(entry, error)) return LoginItemStatus::notRegistered;
    if (std::filesystem::file_size(entry, error) > kMaxEntryBytes || error) return LoginItemStatus::notRegistered;
    std::ifstream file(entry);
    std::string line;
    while (std::getline(file, line)) {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

std::optional<std::string> XdgAutostartLoginItem::registerItem()
{
    std::error_code error;
    std::filesystem::create_directories(entry_.parent_path(), error);
    if (error) return "The autostart folder could not be made (" + error.message() + ").";
    AtomicWriteOptions options;
    options.temporaryPath = entry_.string() + ".tmp";
    options.syncFolder = true;
    if (auto reason = writeFileAtomically(entry_.string(), entryText(programPath_, name_), options))
        return "The autostart entry could not be written (" + *reason + ").";
    if (entry_.filename() != kEarlierName) std::filesystem::remove(entry_.parent_path() / kEarlierName, error);
    return std::nullopt;
}

std::optional<std::string> XdgAutostartLoginItem::unregisterItem()
{
    std::error_code error;
    std::filesystem::remove(entry_, error);
    if (!error && entry_.filename() != kEarlierName) std::filesystem::remove(entry_.parent_path() / kEarlierName, error);
    if (error) return "The autostart entry could not be removed (" + error.message() + ").";
    return std::nullopt;
}

} // namespace vorn
