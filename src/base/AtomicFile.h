#pragma once
// Writing a whole file so that readers only ever see the old bytes or the new ones: the bytes go to a
// temporary file beside the target, created exclusively (never written through a link or a file left
// there), are flushed to disk, and the temporary file is renamed over the target. A failed write
// removes the temporary file and leaves the target as it was.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorn {

struct AtomicWriteOptions {
    mode_t mode = 0644; // the new file's permission bits
    // A fixed temporary name instead of a fresh unique one, for a file that only this program writes,
    // so that a killed writer leaves at most one leftover, which the next write removes first.
    std::string temporaryPath;
    // Also flush the folder after the rename, so that the new entry itself survives a power loss.
    // The new file is in place either way, so a failure there is not reported.
    bool syncFolder = false;
};

// None when written; otherwise the system's description of what failed.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes,
                                               const AtomicWriteOptions& options);
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644);

} // namespace vorn
