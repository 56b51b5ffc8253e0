#include "base/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode)
{
    std::string temporary = path + ".XXXXXX";
    // mkstemp creates the file exclusively under a fresh name, so nothing planted there is written through.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::strerror(errno);
    auto fail = [&](int error, bool open) -> std::optional<std::string> {
        if (open) ::close(fd);
        ::unlink(temporary.c_str());
        return std::strerror(error);
    };
    if (::fchmod(fd, mode) != 0) return fail(errno, true);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(errno, true);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0) return fail(errno, true);
    if (::close(fd) != 0) return fail(errno, false);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno, false);
    return std::nullopt;
}

} // namespace vorn
