// The crash bookkeeping of DuziLogFile: the session marker, the crash-report lines and the
// descriptor that fatal lines are written to.
#include "diagnostics/DuziLogFile.h"

#include "diagnostics/DuziCrashHandlers.h"
#include "diagnostics/DuziLaunchDiagnostics.h"
#include "diagnostics/DuziLogFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr int sessionFileFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
constexpr mode_t sessionFileMode = 0600;
constexpr std::size_t crashReportsShown = 3;

} // namespace

void DuziLogFile::checkPreviousSession(const DuziCrashBookkeeping& bookkeeping)
{
    runOnQueue([this] { ensureDirectory(); });

    const std::filesystem::path marker = markerPath();
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(marker, error))) {
        const auto started = modificationTime(marker);
        logLine("error",
                std::string("PREVIOUS SESSION ENDED WITHOUT QUITTING (crash, force-quit, power loss "
                            "or logout) - it started ")
                    + (started ? formatLogStamp(*started) : std::string("at an unknown time")));
        logCrashReports(started, bookkeeping.reportLocations);
    }

    // A new file, so its modification date is this session's start.
    ::unlink(marker.c_str());
    const int markerDescriptor = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (markerDescriptor >= 0)
        ::close(markerDescriptor);

    if (bookkeeping.installsHandlers)
        installUncaughtExceptionHandler(home_);
    runOnQueue([this] { openCrashDescriptor(); });
    if (bookkeeping.installsHandlers) {
        ownsProcessHandlers_ = true;
        setCrashDescriptor(crashDescriptor_);
        installFatalSignalHandlers();
    }
}

void DuziLogFile::logCrashReports(std::optional<std::chrono::system_clock::time_point> since,
                                  const std::vector<DuziCrashReportLocation>& locations)
{
    const auto reports = findCrashReports(locations, since);
    if (!reports)
        return;
    if (reports->empty()) {
        logLine("info", "No Linux crash report for Vorn since then, so it was most likely closed by "
                        "force or by the system.");
        return;
    }
    for (std::size_t i = 0; i < reports->size() && i < crashReportsShown; ++i) {
        const DuziCrashReport& report = (*reports)[i];
        logLine("error", "Linux crash report: " + report.name + " ("
                             + formatLogStamp(report.modified) + ") in " + report.folder.string());
    }
}

void DuziLogFile::openCrashDescriptor()
{
    if (crashDescriptor_ >= 0)
        return;
    ensureDirectory();
    crashDescriptor_ = ::open(currentPath().c_str(), sessionFileFlags, sessionFileMode);
}

void DuziLogFile::renewCrashDescriptor()
{
    // Fatal lines belong in the current file, not in the one that was just rotated away.
    if (crashDescriptor_ < 0)
        return;
    renewDescriptor(crashDescriptor_, ::open(currentPath().c_str(), sessionFileFlags, sessionFileMode));
}

void DuziLogFile::logCleanQuit()
{
    logLine("info", "QUIT clean, memory " + memoryFootprintText());
    runOnQueue([this] { ::unlink(markerPath().c_str()); });
}

void DuziLogFile::writeFatalLine(std::string_view level, std::string_view message)
{
    const int descriptor = crashDescriptor_;
    if (descriptor < 0)
        return;
    const std::string line
        = formatFatalLine(std::chrono::system_clock::now(), level, message, home_);
    const ssize_t written = ::write(descriptor, line.data(), line.size());
    (void)written;
}

} // namespace vorn
