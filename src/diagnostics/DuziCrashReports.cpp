/*
 * Looks for crash reports by file name and date. systemLocations derives the folders and name
 * prefixes from the executable's path, and findCrashReports scans those folders, keeps the names
 * that match, dates them with modificationTime and sorts them.
 */
#include "diagnostics/DuziCrashReports.h"

#include <algorithm>
#include <sys/stat.h>

namespace vorn {

std::vector<DuziCrashReportLocation> DuziCrashReportLocation::systemLocations(
    const std::filesystem::path& executablePath)
{
    std::string apportName = executablePath.string();
    std::replace(apportName.begin(), apportName.end(), '/', '_');
    // The kernel's command name, which systemd-coredump uses, is cut to 15 bytes.
    const std::string command = executablePath.filename().string().substr(0, 15);
    std::vector<DuziCrashReportLocation> locations;
    // The closing dot ends the name, so a report for /usr/bin/app matches "_usr_bin_app." while
    // one for /usr/bin/app2 does not.
    if (!apportName.empty())
        locations.push_back({"/var/crash", {apportName + "."}});
    if (!command.empty())
        locations.push_back({"/var/lib/systemd/coredump", {"core." + command + "."}});
    return locations;
}

std::optional<std::chrono::system_clock::time_point> modificationTime(
    const std::filesystem::path& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    using namespace std::chrono;
    return system_clock::time_point(duration_cast<system_clock::duration>(
        seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec)));
}

std::optional<std::vector<DuziCrashReport>> findCrashReports(
    const std::vector<DuziCrashReportLocation>& locations,
    std::optional<std::chrono::system_clock::time_point> since)
{
    namespace fs = std::filesystem;
    bool anyListed = false;
    std::vector<DuziCrashReport> found;
    for (const DuziCrashReportLocation& location : locations) {
        std::error_code error;
        fs::directory_iterator entries(location.folder, error);
        // A missing or unreadable folder is skipped, so the other locations still count.
        if (error)
            continue;
        // A readable folder without reports counts as listed, which gives an empty list and not
        // none.
        anyListed = true;
        std::size_t seen = 0;
        for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
            // Entries of other programs count towards the limit too, as the check comes before the
            // name is compared.
            if (error || ++seen > crashReportScanLimit)
                break;
            const std::string name = it->path().filename().string();
            const bool ours = std::any_of(
                location.namePrefixes.begin(), location.namePrefixes.end(),
                [&](const std::string& prefix) { return !prefix.empty() && name.starts_with(prefix); });
            if (!ours)
                continue;
            const auto modified = modificationTime(it->path());
            // A file that disappeared after it was listed has no date and is left out.
            if (!modified || (since && *modified < *since))
                continue;
            found.push_back({name, location.folder, *modified});
        }
    }
    if (!anyListed)
        return std::nullopt;
    std::stable_sort(found.begin(), found.end(), [](const DuziCrashReport& a, const DuziCrashReport& b) {
        return a.modified > b.modified;
    });
    return found;
}

} // namespace vorn
