#pragma once
// What both update unpackers (the single program and the whole folder install) share when they read
// an archive with libarchive: the refusal they report, libarchive's message made safe, and the reader.

#include "updates/DuziUpdateError.h"

#include <archive.h>

#include <memory>
#include <string>

namespace vorn {

inline DuziUpdateError refusedUpdateArchive(const std::string& why)
{
    return DuziUpdateError::framework(DuziUpdateError::unpackFailed, "The update archive was refused: " + why);
}

// libarchive leaves the message empty (a null pointer) for some damaged inputs.
inline std::string archiveErrorText(struct archive* reader)
{
    const char* message = archive_error_string(reader);
    return message ? std::string(message) : std::string("no reason given");
}

using UpdateArchiveReader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

} // namespace vorn
