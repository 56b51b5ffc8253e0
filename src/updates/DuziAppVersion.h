// The running program's version and build texts, and how it was installed. On Linux the
// "information dictionary" of the program is what the build compiled into it, overlaid by the build
// stamp an installed tree carries ("share/vorn/build.json" beside its bin folder): the release script
// stamps a folder install with its version, build, feed and key, and the install rules stamp a
// package install, so one built program can be released as any version.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// How the running program was put on this computer.
enum class DuziInstallKind {
    buildTree, // a developer's build, run from its build folder
    appImage,  // one file the user downloaded; updates replace the file
    folder,    // a tree unpacked where the user can write; updates replace the tree
    package,   // installed by the package manager, which brings its updates
};

struct DuziBundleInfo {
    std::optional<std::string> shortVersion; // e.g. "1.4"
    std::optional<std::string> version;      // the build, e.g. "57"
    std::string path;                        // the program file: the AppImage, else the executable
    // Update settings of the build (empty in a developer build).
    std::optional<std::string> feedAddress;        // the update feed
    std::optional<std::string> publicKey;          // Ed25519 public key that signs updates, Base64 of 32 bytes
    std::optional<std::string> bundleIdentifier;
    std::string makerUpdateAddress;                // the maker's update address prefix
    DuziInstallKind installKind = DuziInstallKind::buildTree;
    // A folder install's top folder (holding bin/ and share/); empty otherwise.
    std::string installRoot;

    // A program the updater may replace: an AppImage or a folder install.
    bool isInstalledApp() const;
    // A program told of newer versions: one the updater replaces, or a package (its manager brings them).
    bool hearsOfUpdates() const { return isInstalledApp() || installKind == DuziInstallKind::package; }
    // A build released to a feed on this computer (http://127.0.0.1:…), as the release tests make:
    // it may fetch its feed and archive without TLS, which the signature still guards.
    bool hasLoopbackFeed() const { return feedAddress && feedAddress->starts_with("http://127.0.0.1:"); }

    bool operator==(const DuziBundleInfo&) const = default;

    // This program's own entries, read once.
    static DuziBundleInfo main();
    // The entries of the program file `programFile` with the build's compiled values: its stamp when
    // its tree has one, else an AppImage by its name, else a build tree.
    static DuziBundleInfo forProgram(const std::filesystem::path& programFile);
    // Lays a build stamp over `info`; a sentence when the stamp is refused (then `info` is unchanged).
    static std::optional<std::string> applyStamp(DuziBundleInfo& info, std::string_view stampText);
};

// Where an installed tree keeps the build stamp, relative to its top folder.
inline constexpr const char* buildStampPath = "share/vorn/build.json";
inline constexpr std::size_t maximumStampBytes = 64 * 1024;

// The identifier of the maker's own builds.
inline constexpr const char* makerBundleIdentifier = "com.tolvarein.duzi";

// The application id: the desktop entry's and the icon's name, the notifications' desktop entry.
std::string applicationId();
// The installed scalable icon beside the running program (it may not exist in a build tree).
std::filesystem::path installedIconPath();

// The short version, "1.0" when missing or empty.
std::string appVersionString(const DuziBundleInfo& info = DuziBundleInfo::main());
// The build, "1" when missing or empty.
std::string appBuildString(const DuziBundleInfo& info = DuziBundleInfo::main());

} // namespace vorn
