// Launch-version bookkeeping: at each launch the running version and build are compared with those
// of the previous launch, the version that ran before is recorded, and a what's-new sheet is marked
// as due when the built-in updater installed the new build. Everything lives in the defaults
// database; nothing is kept in memory.
#pragma once

#include "platform/Defaults.h"
#include "updates/DuziAppVersion.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

namespace DuziLaunchKeys {
inline constexpr const char* lastLaunchedVersion = "Vorn.lastLaunchedVersion";
inline constexpr const char* lastLaunchedBuild = "Vorn.lastLaunchedBuild";
inline constexpr const char* previousVersion = "Vorn.previousVersion";
inline constexpr const char* pendingWhatsNewVersion = "Vorn.pendingWhatsNewVersion";
inline constexpr const char* pendingWhatsNewFrom = "Vorn.pendingWhatsNewFrom";
inline constexpr const char* hasSeenIntroduction = "vorn.hasSeenIntroduction";
inline constexpr const char* updatePendingBuild = "vornUpdatePendingBuild";
// Written by the updater just before it installs a build (that build), read and removed here.
inline constexpr const char* updaterInstalledBuild = "vornUpdateInstalledBuild";
} // namespace DuziLaunchKeys

class DuziLaunchVersion {
public:
    using DownloadMarkCheck = std::function<bool(const std::filesystem::path&)>;

    // `hasDownloadMark` tells whether the program file came straight from a browser download.
    DuziLaunchVersion(Defaults& defaults, DuziBundleInfo bundle, DownloadMarkCheck hasDownloadMark);
    // The real download-mark check.
    DuziLaunchVersion(Defaults& defaults, DuziBundleInfo bundle);

    // Once per launch, before anything else reads the keys.
    void recordLaunchVersion();

    // Whether version and build are newer than the recorded ones: whole-number builds decide when
    // both are whole numbers, else the versions under the numeric comparison.
    static bool isNewer(const std::string& version, const std::string& build,
                        const std::string& lastVersion, const std::optional<std::string>& lastBuild);

    // Whether the running build was put in place by the built-in updater.
    bool isUpdaterInstalledBuild(const std::string& build) const;

    void recordLaunch(const std::string& version, const std::string& build);

private:
    Defaults& defaults_;
    DuziBundleInfo bundle_;
    DownloadMarkCheck hasDownloadMark_;
};

} // namespace vorn
