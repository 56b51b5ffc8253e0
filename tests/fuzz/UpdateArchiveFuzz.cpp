// Fuzz entry for the update archive check: any bytes unpack into a fresh staging folder or are
// refused, and nothing is ever written outside that folder.
#include "updates/DuziUpdateArchive.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-archive-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 0;
    const std::filesystem::path root(pattern);
    const std::filesystem::path staging = root / "staging";
    std::filesystem::create_directory(staging);
    (void)vorn::DuziUpdateArchive::unpackBytes(data, size, staging);
    // Only the staging folder may have gained anything.
    std::size_t outside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.path() != staging) ++outside;
    std::error_code error;
    std::filesystem::remove_all(root, error);
    if (outside != 0) std::abort();
    return 0;
}
