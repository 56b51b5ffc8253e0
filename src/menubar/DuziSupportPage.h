#pragma once
// The support page's address, carrying the program's version, build and the system's version so the
// page can tailor its help, and what the system's os-release file says about the system.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziSystemVersion {
    int major = 0;
    int minor = 0;
};

// "https://…/support/", with "?v=<version>&b=<build>&m=<major>.<minor>" when the version is made of
// digits and full stops only; the build is left out when it is empty or holds anything else.
std::string supportPageURL(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build,
                           DuziSystemVersion system);

// The fields of /etc/os-release the support page and the report use.
struct DuziOsRelease {
    std::string prettyName;        // "Debian GNU/Linux 12 (bookworm)"; "Linux" when missing
    DuziSystemVersion version;     // from VERSION_ID ("12" gives 12.0, "22.04" gives 22.4)

    // Reads os-release text (at most the first 64 KiB); unknown lines and broken quoting are ignored.
    static DuziOsRelease parse(std::string_view text);
    // This system's: /etc/os-release, else /usr/lib/os-release.
    static DuziOsRelease current();
};

} // namespace vorn
