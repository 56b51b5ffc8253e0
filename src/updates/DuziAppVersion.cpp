#include "updates/DuziAppVersion.h"

#include <cstdlib>
#include <filesystem>

#ifndef VORN_APP_VERSION
#define VORN_APP_VERSION ""
#endif
#ifndef VORN_APP_BUILD
#define VORN_APP_BUILD ""
#endif
#ifndef VORN_UPDATE_FEED
#define VORN_UPDATE_FEED ""
#endif
#ifndef VORN_UPDATE_PUBLIC_KEY
#define VORN_UPDATE_PUBLIC_KEY ""
#endif
#ifndef VORN_BUNDLE_IDENTIFIER
#define VORN_BUNDLE_IDENTIFIER ""
#endif
#ifndef VORN_MAKER_UPDATE_ADDRESS
#define VORN_MAKER_UPDATE_ADDRESS ""
#endif

namespace vorn {

DuziBundleInfo DuziBundleInfo::main()
{
    DuziBundleInfo info;
    if (*VORN_APP_VERSION)
        info.shortVersion = VORN_APP_VERSION;
    if (*VORN_APP_BUILD)
        info.version = VORN_APP_BUILD;
    if (*VORN_UPDATE_FEED) info.feedAddress = VORN_UPDATE_FEED;
    if (*VORN_UPDATE_PUBLIC_KEY) info.publicKey = VORN_UPDATE_PUBLIC_KEY;
    if (*VORN_BUNDLE_IDENTIFIER) info.bundleIdentifier = VORN_BUNDLE_IDENTIFIER;
    info.makerUpdateAddress = VORN_MAKER_UPDATE_ADDRESS;
    // An AppImage runs from a mount of itself; the file the user has is named by $APPIMAGE.
    const char* image = std::getenv("APPIMAGE");
    std::error_code error;
    info.path = image && *image == '/' ? std::string(image)
                                       : std::filesystem::read_symlink("/proc/self/exe", error).string();
    return info;
}

bool DuziBundleInfo::isInstalledApp() const
{
    constexpr std::string_view suffix = ".AppImage";
    return path.size() > suffix.size() && std::string_view(path).ends_with(suffix);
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
