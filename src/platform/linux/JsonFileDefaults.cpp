#include "platform/linux/JsonFileDefaults.h"

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"
#include "base/Json.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorn {

namespace {

std::string systemError(std::string_view what, const std::filesystem::path& path, int error)
{
    return std::string{what} + " " + path.string() + ": " + std::strerror(error);
}

// Reads the whole file, refusing more than `limit` bytes. Sets `reason` on failure.
std::optional<std::string> readBounded(int fd, std::uintmax_t limit, std::string& reason)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::string{"cannot inspect the file: "} + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        reason = "the file is larger than 64 MiB (" + std::to_string(info.st_size) + " bytes)";
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::string{"cannot read the file: "} + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        // The file may grow while it is read; the bound still holds.
        if (text.size() + static_cast<std::size_t>(got) > limit) {
            reason = "the file is larger than 64 MiB";
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

std::filesystem::path JsonFileDefaults::standardPath()
{
    std::filesystem::path base;
    // XDG: a relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::filesystem::path{home} / ".config";
    else
        base = std::filesystem::path{"/tmp"} / ("vorn-" + std::to_string(::getuid())) / ".config";
    return base / "vorn" / "defaults.json";
}

std::filesystem::path JsonFileDefaults::unreadablePath(const std::filesystem::path& file, unsigned n)
{
    auto path = file;
    path += ".unreadable";
    if (n > 0) path += "." + std::to_string(n);
    return path;
}

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file) : file_(std::move(file))
{
    load();
    // Whatever a writer killed mid-save left beside the file (or beside the file its link names).
    removeAbandonedTemporaries(file_.string());
    if (const auto target = linkTarget(file_.string()); target && *target != file_.string())
        removeAbandonedTemporaries(*target);
}

void JsonFileDefaults::load()
{
    // Non-blocking, so that a FIFO at the path cannot hang the start; it is then refused as not a file.
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    std::string reason;
    if (fd < 0) {
        if (errno == ENOENT) {
            report_ = {LoadOutcome::absent, {}, {}};
            return;
        }
        reason = systemError("cannot open", file_, errno);
    } else {
        FileDescriptor descriptor{fd};
        if (auto text = readBounded(fd, kMaxFileBytes, reason)) {
            auto parsed = parseJson(*text);
            if (!parsed)
                reason = parsed.error().message;
            else if (!parsed->is_object())
                reason = "the file holds a JSON " + std::string{jsonTypeName(*parsed)} + ", not an object";
            else {
                values_ = std::move(parsed).value();
                report_ = {LoadOutcome::loaded, {}, {}};
                return;
            }
        }
    }
    // Unusable: keep it under the first free ".unreadable" name before starting empty. The rename
    // never replaces a file, so an earlier unusable file is kept too.
    for (unsigned n = 0; n < kMaxUnreadableCopies; ++n) {
        auto aside = unreadablePath(file_, n);
        if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            report_ = {LoadOutcome::setAside, reason, aside};
            return;
        }
        if (errno != EEXIST) {
            report_ = {LoadOutcome::stuck, reason + "; " + systemError("cannot move it to", aside, errno), {}};
            return;
        }
    }
    report_ = {LoadOutcome::stuck, reason + "; every name for a set-aside copy up to "
                                       + unreadablePath(file_, kMaxUnreadableCopies - 1).string() + " is taken", {}};
}

bool JsonFileDefaults::contains(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

std::optional<Json> JsonFileDefaults::rawValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return *found;
}

bool JsonFileDefaults::setRawValue(std::string_view key, const Json& value)
{
    std::unique_lock lock(mutex_);
    // Changed in place (no copy of a large tree) and put back exactly, order included, if the file
    // cannot be written.
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_[std::string{key}] = value;
        if (write(values_)) return true;
        values_.erase(values_.find(key));
        return refused(lock);
    }
    if (*found == value) return true; // nothing changed: the file is not written again
    Json previous = std::exchange(*found, value);
    if (write(values_)) return true;
    *values_.find(key) = std::move(previous);
    return refused(lock);
}

bool JsonFileDefaults::remove(std::string_view key)
{
    std::unique_lock lock(mutex_);
    if (!values_.contains(key)) return true;
    Json next = values_;
    next.erase(next.find(key));
    if (!write(next)) return refused(lock);
    values_ = std::move(next);
    return true;
}

void JsonFileDefaults::setFailureLog(std::function<void(const std::string&)> log)
{
    std::lock_guard lock(mutex_);
    failureLog_ = std::move(log);
}

bool JsonFileDefaults::refused(std::unique_lock<std::mutex>& lock)
{
    // Logged outside the lock, so that a log that reads the settings cannot deadlock.
    auto log = failureLog_;
    std::string message = "The settings were not saved: " + lastWriteError_;
    lock.unlock();
    if (log) log(message);
    return false;
}

std::string JsonFileDefaults::lastWriteError() const
{
    std::lock_guard lock(mutex_);
    return lastWriteError_;
}

bool JsonFileDefaults::write(const Json& values)
{
    auto fail = [this](std::string reason) {
        lastWriteError_ = std::move(reason);
        return false;
    };
    if (report_.outcome == LoadOutcome::stuck)
        return fail("the settings file could not be read or moved aside, so it is left untouched (" +
                    report_.reason + ")");
    auto text = dumpJson(values, 2);
    if (!text) return fail("a value cannot be written as JSON (not a finite number, invalid UTF-8 or nested too deeply)");
    text->push_back('\n');
    if (text->size() > kMaxFileBytes) return fail("the settings would exceed 64 MiB");

    auto folder = file_.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail("cannot create " + folder.string() + ": " + error.message());

    // The settings are private (0600), and the folder is flushed so that the new file survives a power loss.
    AtomicWriteOptions options;
    options.mode = 0600;
    options.syncFolder = true;
    options.followLink = true;
    if (auto reason = writeFileAtomically(file_.string(), *text, options))
        return fail("cannot write " + file_.string() + ": " + *reason);
    lastWriteError_.clear();
    return true;
}

} // namespace vorn
