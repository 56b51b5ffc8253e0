#pragma once
// A file's change time and size, as the wallpaper stamp compares them; zeros when it cannot be read.

#include <cstdint>
#include <filesystem>

namespace vorn {

struct DuziWallpaperFileFacts {
    double modified = 0; // seconds since 1970, with fractions
    std::uint64_t size = 0;

    static DuziWallpaperFileFacts of(const std::filesystem::path& path);
};

} // namespace vorn
