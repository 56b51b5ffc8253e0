// Unpacking a downloaded update of a folder install into a staging folder. The archive (a .tar.gz as
// scripts/release makes it) holds one top folder, "vorn/", with the whole installed tree: bin/vorn,
// share/…, and the build stamp share/vorn/build.json that names the build's identifier, version,
// short version and the kind "folder". Only plain files and folders under that top folder are
// accepted; a link, a device, an absolute or ".." path, too many entries or too many bytes refuse
// the whole archive. Nothing is written outside the staging folder and nothing is ever overwritten.
#pragma once

#include "updates/DuziArchiveLibrary.h"
#include "updates/DuziUpdateError.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace vorn {

struct DuziUnpackedTree {
    std::filesystem::path root; // <staging>/vorn
    std::string identifier;
    std::string version;        // the build
    std::string shortVersion;
};

class DuziUpdateTreeArchive {
public:
    static constexpr const char* topFolder = "vorn";
    static constexpr std::uint64_t maximumBytes = 1ull << 30;
    static constexpr std::size_t maximumEntries = 20000;
    static constexpr std::size_t maximumDepth = 24;

    // Unpacks the archive's bytes into the existing, empty folder `staging` with the libarchive of that
    // file name.
    static std::variant<DuziUnpackedTree, DuziUpdateError> unpackBytes(const void* data, std::size_t size,
                                                                        const std::filesystem::path& staging,
                                                                        const std::string& library = duziArchiveLibraryName);
};

} // namespace vorn
