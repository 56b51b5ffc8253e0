// The system's own crash reports about this program, looked up after a run that ended without
// quitting. On Linux they live in apport's folder (/var/crash, files named after the executable's
// path with '/' turned into '_') and in systemd-coredump's folder (core.<command>.<uid>...).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// One folder where crash reports may lie, and the file-name prefixes that mark ours.
struct DuziCrashReportLocation {
    std::filesystem::path folder;
    std::vector<std::string> namePrefixes;

    bool operator==(const DuziCrashReportLocation&) const = default;

    // Where this system keeps them, for the executable at `executablePath`.
    static std::vector<DuziCrashReportLocation> systemLocations(
        const std::filesystem::path& executablePath);
};

struct DuziCrashReport {
    std::string name;
    std::filesystem::path folder;
    std::chrono::system_clock::time_point modified;

    bool operator==(const DuziCrashReport&) const = default;
};

// At most this many folder entries are looked at per folder, so a flooded crash folder cannot stall
// the launch.
inline constexpr std::size_t crashReportScanLimit = 4096;

// Reports in `locations` modified at or after `since` (every report when absent), newest first,
// equal dates in listing order. None (not an empty list) when no folder could be listed at all.
std::optional<std::vector<DuziCrashReport>> findCrashReports(
    const std::vector<DuziCrashReportLocation>& locations,
    std::optional<std::chrono::system_clock::time_point> since);

// The modification time of a file, none when it cannot be read.
std::optional<std::chrono::system_clock::time_point> modificationTime(
    const std::filesystem::path& path);

} // namespace vorn
