// The running program's version and build texts. On Linux the "information dictionary" of the
// program is what the build wrote into it: the project version and the build number.
#pragma once

#include <optional>
#include <string>

namespace vorn {

struct DuziBundleInfo {
    std::optional<std::string> shortVersion; // e.g. "1.4"
    std::optional<std::string> version;      // the build, e.g. "57"
    std::string path;                        // the program file: the AppImage, else the executable

    bool operator==(const DuziBundleInfo&) const = default;

    // This program's own entries.
    static DuziBundleInfo main();
};

// The short version, "1.0" when missing or empty.
std::string appVersionString(const DuziBundleInfo& info = DuziBundleInfo::main());
// The build, "1" when missing or empty.
std::string appBuildString(const DuziBundleInfo& info = DuziBundleInfo::main());

} // namespace vorn
