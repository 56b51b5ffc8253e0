#pragma once
// Writing a whole file so that readers only ever see the old bytes or the new ones: the bytes go to a
// fresh temporary file beside the target (never through a link), are flushed to disk, and the temporary
// file is renamed over the target. A failed write removes the temporary file and leaves the target as it
// was.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorn {

// None when written; otherwise the system's description of what failed. `mode` is the new file's
// permission bits.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644);

} // namespace vorn
