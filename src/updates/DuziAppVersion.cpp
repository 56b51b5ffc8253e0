/*
 * Describes the running program in layers: values compiled in through macros come first, then a
 * build stamp found in the tree around the executable. forProgram fills the record from the
 * macros, returns early for an AppImage name, and otherwise hands the stamp's text to applyStamp,
 * which changes the record only once the whole stamp is accepted. main does this once per process
 * and returns copies. The version and build texts have fixed fallbacks for a record without them.
 */
#include "updates/DuziAppVersion.h"

#include "base/Json.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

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
#ifndef VORN_APP_ID
#error "VORN_APP_ID names the application id (set in the top CMakeLists.txt)"
#endif

namespace vorn {

namespace {

std::filesystem::path runningProgram()
{
    // With an error code passed, a failed read gives an empty path instead of an exception.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

// The text of a small file, none when it is missing, unreadable or larger than `limit`.
std::optional<std::string> smallFile(const std::filesystem::path& file, std::size_t limit)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Measured again because the file may have grown since its size was taken.
    return text.size() <= limit ? std::optional(std::move(text)) : std::nullopt;
}

} // namespace

std::string applicationId()
{
    return VORN_APP_ID;
}

std::filesystem::path installedIconPath()
{
    // A program at /opt/x/bin/vorn looks under /opt/x/share/icons.
    return runningProgram().parent_path().parent_path() / "share/icons/hicolor/scalable/apps" / (applicationId() + ".svg");
}

std::optional<std::string> DuziBundleInfo::applyStamp(DuziBundleInfo& info, std::string_view stampText)
{
    const Decoded<Json> parsed = parseJson(stampText, 4);
    if (!parsed.ok() || !parsed->is_object()) return "The build stamp is not a JSON object.";
    // Edits go to a copy, so a refusal halfway through leaves `info` as it was.
    DuziBundleInfo stamped = info;
    // A key the stamp leaves out keeps the compiled value.
    const auto text = [&](const char* key, std::optional<std::string>& field) -> bool {
        if (!parsed->contains(key)) return true;
        const Json& value = (*parsed)[key];
        if (!value.is_string()) return false;
        field = value.get<std::string>();
        return true;
    };
    // Starts unset, so a stamp without "installKind" matches neither kind below and is refused.
    std::optional<std::string> kind;
    if (!text("shortVersion", stamped.shortVersion) || !text("version", stamped.version) || !text("feedAddress", stamped.feedAddress)
        || !text("publicKey", stamped.publicKey) || !text("identifier", stamped.bundleIdentifier) || !text("installKind", kind))
        return "The build stamp holds a value that is not text.";
    if (kind == "folder") {
        stamped.installKind = DuziInstallKind::folder;
        // <root>/bin/vorn
        stamped.installRoot = std::filesystem::path(stamped.path).parent_path().parent_path().string();
    } else if (kind == "package") {
        stamped.installKind = DuziInstallKind::package;
        // Drops any root `info` already had, since only a folder install has one.
        stamped.installRoot.clear();
    } else {
        return "The build stamp names no known kind of install.";
    }
    info = std::move(stamped);
    return std::nullopt;
}

DuziBundleInfo DuziBundleInfo::forProgram(const std::filesystem::path& programFile)
{
    DuziBundleInfo info;
    // An empty macro leaves its field unset rather than holding an empty text.
    if (*VORN_APP_VERSION) info.shortVersion = VORN_APP_VERSION;
    if (*VORN_APP_BUILD) info.version = VORN_APP_BUILD;
    if (*VORN_UPDATE_FEED) info.feedAddress = VORN_UPDATE_FEED;
    if (*VORN_UPDATE_PUBLIC_KEY) info.publicKey = VORN_UPDATE_PUBLIC_KEY;
    info.bundleIdentifier = *VORN_BUNDLE_IDENTIFIER ? VORN_BUNDLE_IDENTIFIER : VORN_APP_ID;
    info.makerUpdateAddress = VORN_MAKER_UPDATE_ADDRESS;
    info.path = programFile.string();
    // The suffix has 9 characters, so a path needs at least one more. The return comes before the
    // stamp lookup, so an AppImage keeps its compiled values.
    if (info.path.size() > 9 && info.path.ends_with(".AppImage")) {
        info.installKind = DuziInstallKind::appImage;
        return info;
    }
    // An unreadable or refused stamp leaves the compiled values: such a tree does not update itself.
    if (const auto stamp = smallFile(programFile.parent_path().parent_path() / buildStampPath, maximumStampBytes))
        (void)applyStamp(info, *stamp);
    return info;
}

DuziBundleInfo DuziBundleInfo::main()
{
    static const DuziBundleInfo info = [] {
        // An AppImage runs from a mount of itself; the file the user has is named by $APPIMAGE.
        const char* image = std::getenv("APPIMAGE");
        // Only an absolute $APPIMAGE is used; when unset, empty or relative, the executable's own
        // path serves.
        return forProgram(image && *image == '/' ? std::filesystem::path(image) : runningProgram());
    }();
    return info;
}

bool DuziBundleInfo::isInstalledApp() const
{
    if (installKind == DuziInstallKind::folder) return true;
    constexpr std::string_view suffix = ".AppImage";
    // Judged by the file name, as in forProgram, not by installKind.
    return path.size() > suffix.size() && std::string_view(path).ends_with(suffix);
}

std::string appVersionString(const DuziBundleInfo& info)
{
    // An empty text counts as missing, since a stamp may carry one.
    return info.shortVersion && !info.shortVersion->empty() ? *info.shortVersion : "1.0";
}

std::string appBuildString(const DuziBundleInfo& info)
{
    return info.version && !info.version->empty() ? *info.version : "1";
}

} // namespace vorn
