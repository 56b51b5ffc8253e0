// The program's plain-text log file, "Vorn.log" in the log folder, with one earlier file kept as
// "Vorn.previous.log". Lines are formatted on the caller's thread (with the time of the call) and
// appended on one serial queue, so callers never wait for the disk and lines keep their order.
// The same object keeps the crash bookkeeping of a session: the ".running" marker, the look into
// the system's crash reports and the descriptor that fatal lines go to.
#pragma once

#include "diagnostics/DuziCrashReports.h"
#include "base/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// How checkPreviousSession looks for crash reports and whether it takes over the process's crash
// handlers (tests that run inside the test program leave them alone).
struct DuziCrashBookkeeping {
    std::vector<DuziCrashReportLocation> reportLocations;
    bool installsHandlers = true;

    // The system's crash folders for this executable, handlers installed.
    static DuziCrashBookkeeping forThisProcess();
};

class DuziLogFile {
public:
    static constexpr std::int64_t rotateAt = 524288;  // bytes; rotate before a write past this
    static constexpr std::size_t copyLimit = 409600;  // bytes; most that recentLogText returns
    static constexpr const char* currentName = "Vorn.log";
    static constexpr const char* previousName = "Vorn.previous.log";
    static constexpr const char* markerName = ".running";

    // Nothing is created on disk until the first line.
    DuziLogFile(std::filesystem::path directory, std::string home);
    ~DuziLogFile();
    DuziLogFile(const DuziLogFile&) = delete;
    DuziLogFile& operator=(const DuziLogFile&) = delete;

    // The one log file of the program, in defaultDirectory(), made on first use, never released.
    static DuziLogFile& shared();
    // $XDG_STATE_HOME/vorn, or ~/.local/state/vorn when that is unset or not absolute.
    static std::filesystem::path defaultDirectory();
    // $HOME, else the password database's home folder.
    static std::string homeFolder();

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path currentPath() const { return directory_ / currentName; }
    std::filesystem::path previousPath() const { return directory_ / previousName; }
    std::filesystem::path markerPath() const { return directory_ / markerName; }

    // Takes the time now and queues the line; never fails for the caller, never blocks on disk.
    void logLine(std::string_view level, std::string_view message);

    // The last copyLimit bytes of the previous and the current file, starting at a whole line, or
    // "The log is empty.". Reads the files directly; see recentLogTextInOrder.
    std::string recentLogText() const;
    // The same, read on the queue so that no half-written line is seen.
    std::string recentLogTextInOrder();

    // Returns once every line queued before the call is on disk.
    void flush();

    // Where lines go while the log file cannot be created or written (standard error unless a test
    // says otherwise); the first such line says why the file could not be used.
    void setFallbackDescriptor(int descriptor);

    // Runs `work` on the log queue and waits for it.
    void runOnQueue(const std::function<void()>& work);

    // --- Crash bookkeeping -------------------------------------------------------------------

    // Once at launch: reports a previous session that ended without quitting (with the system's
    // crash reports since it started), marks this session as running and installs the crash
    // handlers that write to "Vorn.log".
    void checkPreviousSession(const DuziCrashBookkeeping& bookkeeping);

    // Once at termination: "QUIT clean, memory …", then removes the marker after every queued line
    // is written.
    void logCleanQuit();

    // Writes one line straight to the crash descriptor, on the calling thread: home folder shown
    // as "~", line breaks kept. Does nothing before checkPreviousSession opened the descriptor.
    void writeFatalLine(std::string_view level, std::string_view message);

    // The descriptor that crash lines go to, -1 when not open.
    int crashDescriptor() const { return crashDescriptor_.load(); }

private:
    void append(const std::string& line);                 // on the queue
    // On the queue: the line to the fallback descriptor, after a line with the reason the first time.
    void appendToFallback(const std::string& line, const std::string& reason);
    bool ensureDirectory() const;                         // on the queue
    void openCrashDescriptor();                           // on the queue
    void renewCrashDescriptor();                          // on the queue, after a rotation
    void logCrashReports(std::optional<std::chrono::system_clock::time_point> since,
                         const std::vector<DuziCrashReportLocation>& locations);

    const std::filesystem::path directory_;
    const std::string home_;
    std::atomic<int> crashDescriptor_{-1}; // opened on the queue; read by writeFatalLine anywhere
    bool ownsProcessHandlers_ = false;
    std::mutex handOff_;             // keeps "read the clock, queue the job" in one step
    int fallbackDescriptor_ = 2;     // on the queue
    bool usingFallback_ = false;     // on the queue: the reason has been written
    SerialQueue queue_;
};

} // namespace vorn
