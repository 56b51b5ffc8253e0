#include "updates/DuziAppVersion.h"

#include <cstdlib>
#include <filesystem>

#ifndef VORN_APP_VERSION
#define VORN_APP_VERSION ""
#endif
#ifndef VORN_APP_BUILD
#define VORN_APP_BUILD ""
#endif

namespace vorn {

DuziBundleInfo DuziBundleInfo::main()
{
    DuziBundleInfo info;
    if (*VORN_APP_VERSION)
        info.shortVersion = VORN_APP_VERSION;
    if (*VORN_APP_BUILD)
        info.version = VORN_APP_BUILD;
    // An AppImage runs from a mount of itself; the file the user has is named by $APPIMAGE.
    const char* image = std::getenv("APPIMAGE");
    std::error_code error;
    info.path = image && *image == '/' ? std::string(image)
                                       : std::filesystem::read_symlink("/proc/self/exe", error).string();
    return info;
}

std::string appVersionString(const DuziBundleInfo& info)
{
    return info.shortVersion && !info.shortVersion->empty() ? *info.shortVersion : "1.0";
}

std::string appBuildString(const DuziBundleInfo& info)
{
    return info.version && !info.version->empty() ? *info.version : "1";
}

} // namespace vorn
