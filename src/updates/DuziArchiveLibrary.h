#pragma once
// libarchive, loaded when an update is first unpacked (see base/LoadedLibrary.h) rather than mapped in
// every run: its file name, and the table of the functions the unpackers call.

#include <string>

namespace vorn {

struct DuziArchiveCalls; // in DuziUpdateArchiveReading.h, with libarchive's headers

inline constexpr const char* duziArchiveLibraryName = "libarchive.so.13";

// The table for that library file; null when it cannot be loaded.
const DuziArchiveCalls* duziArchiveCalls(const std::string& fileName);

} // namespace vorn
