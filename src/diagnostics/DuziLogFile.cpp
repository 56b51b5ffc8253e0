#include "diagnostics/DuziLogFile.h"

#include "diagnostics/DuziCrashHandlers.h"
#include "diagnostics/DuziLogFormat.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr int logFileFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
constexpr mode_t logFileMode = 0600;

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

struct Tail {
    std::string bytes;
    bool cut = false; // the file held more than was read
};

// At most the last `limit` bytes of a file; nothing when it cannot be read.
Tail readTail(const std::filesystem::path& path, std::size_t limit)
{
    Tail tail;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return tail;
    struct stat info{};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size > limit) {
            tail.cut = ::lseek(descriptor, static_cast<off_t>(size - limit), SEEK_SET) >= 0;
        }
        tail.bytes.resize(limit);
        std::size_t filled = 0;
        while (filled < limit) {
            const ssize_t got = ::read(descriptor, tail.bytes.data() + filled, limit - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        tail.bytes.resize(filled);
    }
    ::close(descriptor);
    return tail;
}

// Invalid UTF-8 sequences become U+FFFD, one per maximal invalid piece.
std::string repairUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= bytes.size();
        char32_t code = length > 0 ? lead & (0xFF >> (length + 1)) : 0;
        std::size_t used = 1;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            used = k + 1;
        }
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append("\uFFFD");
            i += used;
        }
    }
    return out;
}

} // namespace

DuziCrashBookkeeping DuziCrashBookkeeping::forThisProcess()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return {DuziCrashReportLocation::systemLocations(error ? std::filesystem::path() : executable),
            true};
}

DuziLogFile::DuziLogFile(std::filesystem::path directory, std::string home)
    : directory_(std::move(directory)), home_(std::move(home)), queue_("app.duzi.logfile")
{
}

DuziLogFile::~DuziLogFile()
{
    flush();
    if (ownsProcessHandlers_ && vorn::crashDescriptor() == crashDescriptor_)
        setCrashDescriptor(-1);
    if (crashDescriptor_ >= 0)
        ::close(crashDescriptor_);
}

DuziLogFile& DuziLogFile::shared()
{
    static DuziLogFile* const instance = new DuziLogFile(defaultDirectory(), homeFolder());
    return *instance;
}

std::filesystem::path DuziLogFile::defaultDirectory()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/')
        return std::filesystem::path(state) / "vorn";
    return std::filesystem::path(homeFolder()) / ".local" / "state" / "vorn";
}

std::string DuziLogFile::homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry{};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found
        && found->pw_dir)
        return found->pw_dir;
    return "/";
}

void DuziLogFile::logLine(std::string_view level, std::string_view message)
{
    std::string levelText(level);
    std::string messageText(message);
    const std::lock_guard<std::mutex> lock(handOff_);
    const auto time = std::chrono::system_clock::now();
    queue_.async([this, time, levelText = std::move(levelText),
                  messageText = std::move(messageText)] {
        append(formatLogLine(time, levelText, messageText, home_));
    });
}

void DuziLogFile::runOnQueue(const std::function<void()>& work)
{
    queue_.sync(work);
}

void DuziLogFile::flush()
{
    runOnQueue([] {});
}

bool DuziLogFile::ensureDirectory() const
{
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    return std::filesystem::is_directory(directory_, error);
}

void DuziLogFile::setFallbackDescriptor(int descriptor)
{
    runOnQueue([this, descriptor] { fallbackDescriptor_ = descriptor; });
}

void DuziLogFile::appendToFallback(const std::string& line, const std::string& reason)
{
    if (!usingFallback_) {
        usingFallback_ = true;
        const auto now = std::chrono::system_clock::now();
        writeAll(fallbackDescriptor_, formatLogLine(now, "error", "log: the log file " + currentPath().string()
                                                                      + " cannot be used (" + reason
                                                                      + "); log lines go to standard error",
                                                    home_));
    }
    writeAll(fallbackDescriptor_, line);
}

void DuziLogFile::append(const std::string& line)
{
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (!std::filesystem::is_directory(directory_, error)) {
        const std::string reason = error ? error.message() : std::string("the folder ") + directory_.string() + " could not be made";
        appendToFallback(line, reason);
        return;
    }
    const std::filesystem::path current = currentPath();
    struct stat info{};
    if (::stat(current.c_str(), &info) == 0 && info.st_size > rotateAt) {
        // rename replaces an older previous file in one step.
        if (::rename(current.c_str(), previousPath().c_str()) != 0) {
            appendToFallback(line, std::string("cannot rotate it: ") + std::strerror(errno));
            return;
        }
        renewCrashDescriptor();
    }
    const int descriptor = ::open(current.c_str(), logFileFlags, logFileMode);
    if (descriptor < 0) {
        appendToFallback(line, std::strerror(errno));
        return;
    }
    const bool written = writeAll(descriptor, line);
    const int writeError = errno;
    ::close(descriptor);
    if (!written) {
        appendToFallback(line, std::strerror(writeError));
        return;
    }
    usingFallback_ = false; // a later failure says why again
}

std::string DuziLogFile::recentLogText() const
{
    Tail previous = readTail(previousPath(), copyLimit);
    Tail current = readTail(currentPath(), copyLimit);
    std::string joined = std::move(previous.bytes);
    joined += current.bytes;
    if (previous.cut || current.cut || joined.size() > copyLimit) {
        if (joined.size() > copyLimit)
            joined.erase(0, joined.size() - copyLimit);
        const auto lineFeed = joined.find('\n');
        if (lineFeed != std::string::npos)
            joined.erase(0, lineFeed + 1);
    }
    std::string text = repairUtf8(joined);
    return text.empty() ? "The log is empty." : text;
}

std::string DuziLogFile::recentLogTextInOrder()
{
    std::string text;
    runOnQueue([&] { text = recentLogText(); });
    return text;
}

} // namespace vorn
