#pragma once
// Writing a whole file so that readers only ever see the old bytes or the new ones: the bytes go to a
// temporary file beside the target, created exclusively (never written through a link or a file left
// there), are flushed to disk, and the temporary file is renamed over the target. A failed write
// removes the temporary file and leaves the target as it was.
//
// Each write takes a fresh temporary name ("<file>.tmp-XXXXXX"), so two writers of one file never
// collide, and holds an exclusive lock on it while it writes, so a later start can tell a killed
// writer's leftover (nobody holds it) from a write in progress and remove only the leftover.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorn {

struct AtomicWriteOptions {
    mode_t mode = 0644; // the new file's permission bits
    // A fixed temporary name instead of a fresh unique one, for a file that only one writer ever
    // writes, so that a killed writer leaves at most one leftover, which the next write removes first.
    std::string temporaryPath;
    // Also flush the folder after the rename, so that the new entry itself survives a power loss.
    // The new file is in place either way, so a failure there is not reported.
    bool syncFolder = false;
    // When the path is a symbolic link (a dotfile manager's, say), write the file it finally points
    // to, atomically beside that file, so the link stays a link.
    bool followLink = false;
};

// None when written; otherwise the system's description of what failed.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes,
                                               const AtomicWriteOptions& options);
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// The file a path finally names: the path itself unless it is a symbolic link, else the end of its
// chain of links (relative targets taken from each link's own folder). None for a loop or a chain
// longer than the system allows.
std::optional<std::string> linkTarget(const std::string& path);

// Removes the temporary files that killed writers of `path` left beside it (the unique names above
// and the bare "<file>.tmp" of earlier versions): regular files of this user that no writer holds.
// Answers how many were removed.
std::size_t removeAbandonedTemporaries(const std::string& path);

} // namespace vorn
