/*
 * Turns one stat call into fractional seconds and a byte count; an empty path or a failed stat
 * gives zeros.
 */
#include "settings/wallpaper/DuziWallpaperFileFacts.h"

#include <sys/stat.h>

namespace vorn {

DuziWallpaperFileFacts DuziWallpaperFileFacts::of(const std::filesystem::path& path)
{
    struct stat facts {};
    if (path.empty() || ::stat(path.c_str(), &facts) != 0) return {};
    return {static_cast<double>(facts.st_mtim.tv_sec) + static_cast<double>(facts.st_mtim.tv_nsec) / 1e9,
            static_cast<std::uint64_t>(facts.st_size)};
}

} // namespace vorn
