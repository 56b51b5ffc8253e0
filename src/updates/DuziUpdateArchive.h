// Unpacking a downloaded update into a staging folder. The archive (any format libarchive reads,
// normally .tar.gz) may hold exactly two regular files at its top level: the program file (a name
// ending ".AppImage") and "info.json" with the build's identifier, version and short version.
// Anything else (absolute or ".." paths, links, devices, FIFOs, other files, more than the size cap)
// refuses the whole archive.
#pragma once

#include "updates/DuziArchiveLibrary.h"
#include "updates/DuziUpdateError.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace vorn {

struct DuziUnpackedUpdate {
    std::filesystem::path programFile;
    std::string identifier;
    std::string version;      // the build
    std::string shortVersion;
};

class DuziUpdateArchive {
public:
    static constexpr std::uint64_t maximumProgramBytes = 1ull << 30;
    static constexpr std::uint64_t maximumInfoBytes = 64 * 1024;
    static constexpr const char* infoName = "info.json";

    // Unpacks `archive` into the existing, empty folder `staging`, reading it with the libarchive of
    // that file name (loaded here, at the first unpacking).
    static std::variant<DuziUnpackedUpdate, DuziUpdateError> unpack(const std::filesystem::path& archive,
                                                                     const std::filesystem::path& staging,
                                                                     const std::string& library = duziArchiveLibraryName);
    // The same over bytes in memory (used by the fuzz driver).
    static std::variant<DuziUnpackedUpdate, DuziUpdateError> unpackBytes(const void* data, std::size_t size,
                                                                          const std::filesystem::path& staging,
                                                                          const std::string& library = duziArchiveLibraryName);
};

} // namespace vorn
