#include "updates/DuziDownloadMark.h"

#include <sys/xattr.h>

namespace vorn {

bool hasDownloadMark(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    return ::getxattr(path.c_str(), downloadMarkAttribute, nullptr, 0) >= 0;
}

} // namespace vorn
