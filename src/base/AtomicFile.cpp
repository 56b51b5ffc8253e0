#include "base/AtomicFile.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kUniqueLetters = 6; // mkstemp's XXXXXX
constexpr int kMaxLinkHops = 40;          // the system's own limit on a chain of links
constexpr time_t kSettleSeconds = 10;

// The folder part of a path, for the folder flush; "." for a bare name.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates the temporary file: a fresh unique name, or the fixed one after removing whatever lies there.
int createTemporary(const std::string& path, const AtomicWriteOptions& options, std::string& temporary)
{
    if (options.temporaryPath.empty()) {
        temporary = path + std::string(kTemporaryInfix) + std::string(kUniqueLetters, 'X');
        // mkstemp creates the file exclusively under a fresh name, so nothing planted there is written through.
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        // Held until the file is closed: a start that finds it locked leaves it to its writer.
        if (fd >= 0) ::flock(fd, LOCK_EX);
        return fd;
    }
    temporary = options.temporaryPath;
    ::unlink(temporary.c_str());
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, options.mode);
}

bool isAbandonedTemporary(const std::string& folder, const std::string& entry, const std::string& name)
{
    const bool earlierFixedName = entry == name + ".tmp";
    const std::string prefix = name + std::string(kTemporaryInfix);
    const bool uniqueName = entry.size() == prefix.size() + kUniqueLetters && entry.starts_with(prefix);
    if (!earlierFixedName && !uniqueName) return false;
    const std::string path = folder + "/" + entry;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.isOpen()) return false;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) return false;
    // A file made this very moment may not be locked by its writer yet.
    if (info.st_mtime > ::time(nullptr) - kSettleSeconds) return false;
    // A writer holds its temporary file locked until the rename; a killed one holds nothing.
    return ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

} // namespace

std::optional<std::string> linkTarget(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : folderOf(current) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& requested, std::string_view bytes,
                                               const AtomicWriteOptions& options)
{
    std::string path = requested;
    if (options.followLink) {
        const auto target = linkTarget(requested);
        if (!target) return std::strerror(ELOOP);
        path = *target;
    }
    std::string temporary;
    FileDescriptor file(createTemporary(path, options, temporary));
    if (!file.isOpen()) return std::strerror(errno);
    auto fail = [&](int error) -> std::optional<std::string> {
        file.close();
        ::unlink(temporary.c_str());
        return std::strerror(error);
    };
    if (::fchmod(file.get(), options.mode) != 0) return fail(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(file.get()) != 0) return fail(errno);
    // Renamed while still open (and locked), so a start sweeping leftovers never takes it for one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    file.close(); // the bytes are on disk (fsync above); closing only lets the lock go
    if (options.syncFolder) {
        FileDescriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.isOpen()) ::fsync(folder.get());
    }
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode)
{
    AtomicWriteOptions options;
    options.mode = mode;
    return writeFileAtomically(path, bytes, options);
}

std::size_t removeAbandonedTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string name = nameOf(path);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (isAbandonedTemporary(folder, entryName, name) && ::unlink((folder + "/" + entryName).c_str()) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

} // namespace vorn
