#include "base/BoundedFileRead.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::uintmax_t largest, LinkPolicy links)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer before fstat can refuse it.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (links == LinkPolicy::refuse) flags |= O_NOFOLLOW;
    const FileDescriptor fd(::open(path.c_str(), flags));
    if (!fd.isOpen()) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > largest)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > largest) return std::nullopt; // it grew while we read it
    }
    return bytes;
}

} // namespace vorn
