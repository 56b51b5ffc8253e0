#include "platform/LocalFileChecks.h"

#include <filesystem>
#include <system_error>

namespace vorn {

bool LocalFileChecks::exists(const std::string& path) const
{
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::error_code error; // a path we may not look at counts as missing, never as a throw
    return std::filesystem::exists(std::filesystem::path(path), error) && !error;
}

} // namespace vorn
