/*
 * Stages, flushes and puts in place a new build with POSIX calls, either by renaming one file over
 * another or by swapping two folder trees. Failures of those two steps come back as a sentence,
 * and an empty result means success.
 */
#include "updates/DuziUpdateInstaller.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

bool syncPath(const std::filesystem::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::optional<std::filesystem::path> DuziUpdateInstaller::makeStaging(const std::filesystem::path& programFile)
{
    std::string pattern = (programFile.parent_path() / ".vorn-update-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so `pattern` holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return std::filesystem::path(pattern);
}

std::optional<std::string> DuziUpdateInstaller::replace(const std::filesystem::path& staged, const std::filesystem::path& programFile)
{
    struct stat old{};
    // The old file's permissions carry over with full owner access added, so 0644 becomes 0744; if
    // it can't be examined, 0755 is used.
    const mode_t mode = ::stat(programFile.c_str(), &old) == 0 ? (old.st_mode & 07777) | 0700 : 0755;
    if (::chmod(staged.c_str(), mode) != 0) return "The new version couldn't be prepared: " + std::string(std::strerror(errno));
    // The contents must reach the disk before the rename, or a crash could leave the program's
    // name on an incomplete file.
    if (!syncPath(staged, O_RDONLY)) return "The new version couldn't be written to disk: " + std::string(std::strerror(errno));
    if (::rename(staged.c_str(), programFile.c_str()) != 0)
        return "The new version couldn't be put in place: " + std::string(std::strerror(errno));
    // Flushes the folder entry that the rename changed. The result is ignored, since the new file
    // is already in place.
    syncPath(programFile.parent_path(), O_RDONLY | O_DIRECTORY);
    return std::nullopt;
}

std::optional<std::string> DuziUpdateInstaller::exchangeTrees(const std::filesystem::path& staged, const std::filesystem::path& installed)
{
    syncPath(staged, O_RDONLY | O_DIRECTORY);
    // Unlike a plain rename, an exchange needs both paths to exist.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) != 0)
        return "The new version couldn't be put in place: " + std::string(std::strerror(errno));
    syncPath(installed.parent_path(), O_RDONLY | O_DIRECTORY);
    syncPath(staged.parent_path(), O_RDONLY | O_DIRECTORY);
    return std::nullopt;
}

void DuziUpdateInstaller::removeStaging(const std::filesystem::path& staging)
{
    std::error_code error;
    // The error_code form reports a failed removal in `error` instead of throwing, and it is
    // ignored here.
    std::filesystem::remove_all(staging, error);
}

} // namespace vorn
