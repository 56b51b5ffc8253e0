/*
 * Compares the running version and build with those stored at the previous launch, and from that
 * decides which version counts as the previous one and whether a what's-new sheet is due.
 * recordLaunchVersion drives it: it reads the stored keys, asks isNewer and
 * isUpdaterInstalledBuild, and only then overwrites them through recordLaunch. The order matters,
 * since both answers depend on values that the later steps replace or remove.
 */
#include "updates/DuziLaunchVersion.h"

#include "updates/DuziDownloadMark.h"
#include "updates/DuziVersionOrder.h"

#include <charconv>

namespace vorn {

namespace {

// A whole decimal number: an optional sign, one or more digits, nothing else, within 64 bits.
std::optional<std::int64_t> wholeNumber(const std::string& text)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A second sign is refused, so "+5" gives 5 but "+-5" gives nothing.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-')
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Parse with the sign attached so that the most negative value fits.
    const std::string signedText = negative ? "-" + std::string(digits) : std::string(digits);
    std::int64_t value = 0;
    // from_chars takes a leading minus but no plus, which is why only the minus was put back. A
    // value beyond 64 bits sets an error and counts as no number.
    const auto result = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (result.ec != std::errc() || result.ptr != signedText.data() + signedText.size())
        return std::nullopt;
    return value;
}

// Setting or removing bookkeeping keys cannot fail visibly; a failed write shows at the next launch.
void set(Defaults& defaults, const char* key, const std::string& value)
{
    (void)defaults.setString(key, value);
}

void remove(Defaults& defaults, const char* key)
{
    (void)defaults.remove(key);
}

} // namespace

DuziLaunchVersion::DuziLaunchVersion(Defaults& defaults, DuziBundleInfo bundle,
                                     DownloadMarkCheck hasDownloadMark)
    : defaults_(defaults), bundle_(std::move(bundle)), hasDownloadMark_(std::move(hasDownloadMark))
{
}

DuziLaunchVersion::DuziLaunchVersion(Defaults& defaults, DuziBundleInfo bundle)
    : DuziLaunchVersion(defaults, std::move(bundle), vorn::hasDownloadMark)
{
}

bool DuziLaunchVersion::isNewer(const std::string& version, const std::string& build,
                                const std::string& lastVersion,
                                const std::optional<std::string>& lastBuild)
{
    // Builds outrank versions: build 41 after build 42 is not newer, even if its version string is
    // higher. Should either build be missing or not whole, the versions decide.
    if (!build.empty() && lastBuild) {
        const auto current = wholeNumber(build);
        const auto last = wholeNumber(*lastBuild);
        if (current && last)
            return *last < *current;
    }
    return compareVersionsNumerically(version, lastVersion) > 0;
}

bool DuziLaunchVersion::isUpdaterInstalledBuild(const std::string& build) const
{
    // An absent key compares unequal to any build, even an empty one.
    if (defaults_.string(DuziLaunchKeys::updaterInstalledBuild) == build)
        return true;
    if (defaults_.string(DuziLaunchKeys::updatePendingBuild) != build)
        return false;
    // A pending build that matches still doesn't count if the program file carries a download
    // mark. Without a check function the match alone is enough.
    return !(hasDownloadMark_ && hasDownloadMark_(bundle_.path));
}

void DuziLaunchVersion::recordLaunch(const std::string& version, const std::string& build)
{
    set(defaults_, DuziLaunchKeys::lastLaunchedVersion, version);
    set(defaults_, DuziLaunchKeys::lastLaunchedBuild, build);
}

void DuziLaunchVersion::recordLaunchVersion()
{
    const std::string version = appVersionString(bundle_);
    const std::string build = appBuildString(bundle_);
    std::optional<std::string> last = defaults_.string(DuziLaunchKeys::lastLaunchedVersion);
    std::optional<std::string> lastBuild = defaults_.string(DuziLaunchKeys::lastLaunchedBuild);

    if (!last) {
        if (!defaults_.flag(DuziLaunchKeys::hasSeenIntroduction)) {
            recordLaunch(version, build); // a fresh installation
            return;
        }
        // With the build cleared, isNewer has to compare versions, here against 1.0.0.
        last = "1.0.0"; // an upgrade from a version that did not record its launches
        lastBuild.reset();
    }

    const bool newer = isNewer(version, build, *last, lastBuild);
    const bool byUpdater = isUpdaterInstalledBuild(build);
    // Removed only after the check above has read it, so the mark serves a single launch.
    remove(defaults_, DuziLaunchKeys::updaterInstalledBuild);

    if (newer) {
        set(defaults_, DuziLaunchKeys::previousVersion, *last);
        if (byUpdater) {
            set(defaults_, DuziLaunchKeys::pendingWhatsNewVersion, version);
            set(defaults_, DuziLaunchKeys::pendingWhatsNewFrom, *last);
        } else {
            // A newer build that came another way also drops a sheet still waiting from an earlier
            // update.
            remove(defaults_, DuziLaunchKeys::pendingWhatsNewVersion);
            remove(defaults_, DuziLaunchKeys::pendingWhatsNewFrom);
        }
        recordLaunch(version, build);
        return;
    }
    // With no stored build, an equal version is enough. Returning here leaves a waiting sheet's
    // keys in place.
    if (*last == version && (!lastBuild || *lastBuild == build))
        return; // the same build again

    set(defaults_, DuziLaunchKeys::previousVersion, *last);
    // Reached when the build differs but isn't newer, such as going from build 42 back to 41: 42's
    // version becomes the previous one, and no sheet is due.
    remove(defaults_, DuziLaunchKeys::pendingWhatsNewVersion);
    remove(defaults_, DuziLaunchKeys::pendingWhatsNewFrom);
    recordLaunch(version, build);
}

} // namespace vorn
