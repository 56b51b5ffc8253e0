#pragma once
// Reading and writing the files users exchange. Reading refuses a file over a size limit before it is
// read (and never reads more than the limit plus one byte, should the file grow meanwhile), refuses
// anything that is not a regular file, and never blocks on a pipe. Writing is atomic: the bytes go to
// a temporary file beside the target, which is then renamed over it, so a failed write leaves any
// existing file as it was.

#include "base/AtomicFile.h" // writeFileAtomically: exported files are readable by others (0644)
#include "base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziFileReadFailure {
    enum class Kind { tooLarge, cannotOpen };
    Kind kind = Kind::cannotOpen;
    std::string description; // the system's reason, for cannotOpen
    friend bool operator==(const DuziFileReadFailure&, const DuziFileReadFailure&) = default;
};

Result<std::string, DuziFileReadFailure> readFileBounded(const std::string& path, std::size_t largest);


} // namespace vorn
