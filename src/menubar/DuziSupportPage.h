#pragma once
// The support page's address, carrying the program's version, build and the Linux distribution and
// its version so the page can tailor its help, and what the system's os-release file says about the
// system. The address is a build setting (VORN_SUPPORT_ADDRESS, like the update feed); a build made
// without one has no support page, and its support rows open the program's own help sheets.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziSystemVersion {
    int major = 0;
    int minor = 0;
};

// The fields of /etc/os-release the support page and the report use.
struct DuziOsRelease {
    std::string prettyName;        // "Debian GNU/Linux 12 (bookworm)"; "Linux" when missing
    DuziSystemVersion version;     // from VERSION_ID ("12" gives 12.0, "22.04" gives 22.4)
    std::string id;                // ID ("debian"), only when made of a-z, 0-9, ".", "_" and "-"
    std::string versionId;         // VERSION_ID ("22.04"), on the same terms

    // Reads os-release text (at most the first 64 KiB); unknown lines and broken quoting are ignored.
    static DuziOsRelease parse(std::string_view text);
    // This system's: /etc/os-release, else /usr/lib/os-release.
    static DuziOsRelease current();
};

// The address this build was made with; none when it was made without one (or with one that is not
// an https address).
std::optional<std::string> supportAddress();

// `base` with "?v=<version>" when the version is made of digits and full stops only, then
// "&b=<build>" on the same terms, "&os=<id>" and "&osv=<version id>" when os-release gives them.
std::string supportPageURL(std::string_view base, const std::optional<std::string>& shortVersion,
                           const std::optional<std::string>& build, const DuziOsRelease& system);

} // namespace vorn
