#pragma once

#include <filesystem>
#include <string>

namespace vorn::test {

// The folder under the build's test-artifacts where tests keep their screenshots for review by eye,
// made when missing.
inline std::filesystem::path artifactFolder(const std::string& name)
{
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace vorn::test
