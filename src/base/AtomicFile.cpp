#include "base/AtomicFile.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// The folder part of a path, for the folder flush; "." for a bare name.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates the temporary file: a fresh unique name, or the fixed one after removing whatever lies there.
int createTemporary(const std::string& path, const AtomicWriteOptions& options, std::string& temporary)
{
    if (options.temporaryPath.empty()) {
        temporary = path + ".XXXXXX";
        // mkstemp creates the file exclusively under a fresh name, so nothing planted there is written through.
        return ::mkstemp(temporary.data());
    }
    temporary = options.temporaryPath;
    ::unlink(temporary.c_str());
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, options.mode);
}

} // namespace

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes,
                                               const AtomicWriteOptions& options)
{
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
    if (file.close() != 0) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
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

} // namespace vorn
