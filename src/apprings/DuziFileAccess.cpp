#include "apprings/DuziFileAccess.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

} // namespace

Result<std::string, DuziFileReadFailure> readFileBounded(const std::string& path, std::size_t largest)
{
    using Kind = DuziFileReadFailure::Kind;
    // Non-blocking, so that a named pipe chosen by mistake cannot hang the caller.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return DuziFileReadFailure{Kind::cannotOpen, systemReason(errno)};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return DuziFileReadFailure{Kind::cannotOpen, systemReason(errno)};
    if (S_ISDIR(info.st_mode)) return DuziFileReadFailure{Kind::cannotOpen, systemReason(EISDIR)};
    if (!S_ISREG(info.st_mode)) return DuziFileReadFailure{Kind::cannotOpen, "It is not a regular file."};
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > largest)
        return DuziFileReadFailure{Kind::tooLarge, {}};

    std::string bytes;
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), largest) + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (bytes.size() > largest) break; // already one byte over: the file grew
            bytes.resize(std::min(largest + 1, bytes.size() * 2 + 4096));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return DuziFileReadFailure{Kind::cannotOpen, systemReason(errno)};
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > largest) return DuziFileReadFailure{Kind::tooLarge, {}};
    bytes.resize(filled);
    return bytes;
}

} // namespace vorn
