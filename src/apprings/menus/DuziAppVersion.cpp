#include "apprings/menus/DuziAppVersion.h"

#include "platform/DesktopEntry.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace vorn {

namespace {

// The program as the desktop would start it: a path as it is, a bare name looked up in PATH.
std::optional<std::string> programFile(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + name;
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

} // namespace

std::optional<std::string> menuAppVersion(const std::string& desktopFile)
{
    if (desktopFile.empty()) return std::nullopt;
    const auto entry = DesktopEntry::read(desktopFile);
    if (!entry) return std::nullopt;
    std::string program = entry->tryExec;
    if (program.empty()) {
        const auto arguments = entry->arguments(desktopFile);
        if (!arguments || arguments->empty()) return std::nullopt;
        program = arguments->front();
    }
    const auto file = programFile(program);
    if (!file) return std::nullopt;
    struct stat info {};
    if (::stat(file->c_str(), &info) != 0) return std::nullopt;
    return std::to_string(static_cast<long long>(info.st_mtime)) + "-" + std::to_string(static_cast<long long>(info.st_size));
}

} // namespace vorn
