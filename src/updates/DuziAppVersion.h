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
    // Update settings of the build (empty in a developer build).
    std::optional<std::string> feedAddress;        // the update feed
    std::optional<std::string> publicKey;          // Ed25519 public key that signs updates, Base64 of 32 bytes
    std::optional<std::string> bundleIdentifier;
    std::string makerUpdateAddress;                // the maker's update address prefix

    // An installed program runs as an AppImage; a developer build runs from its build folder.
    bool isInstalledApp() const;

    bool operator==(const DuziBundleInfo&) const = default;

    // This program's own entries.
    static DuziBundleInfo main();
};

// The identifier of the maker's own builds.
inline constexpr const char* makerBundleIdentifier = "com.tolvarein.duzi";

// The short version, "1.0" when missing or empty.
std::string appVersionString(const DuziBundleInfo& info = DuziBundleInfo::main());
// The build, "1" when missing or empty.
std::string appBuildString(const DuziBundleInfo& info = DuziBundleInfo::main());

} // namespace vorn
