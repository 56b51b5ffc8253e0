#include "menubar/DuziSupportPage.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziSupportPage, AddressCarriesOnlyCleanVersions)
{
    struct Case {
        std::optional<std::string> version, build;
        const char* address;
    };
    const DuziSystemVersion system{12, 0};
    const std::vector<Case> cases{
        {"2.4.1", "318", "https://vorn.invalid/support/?v=2.4.1&b=318&m=12.0"},
        {"2.4.1", "318a", "https://vorn.invalid/support/?v=2.4.1&m=12.0"},
        {"2.4.1", std::nullopt, "https://vorn.invalid/support/?v=2.4.1&m=12.0"},
        {"2.4-beta", "318", "https://vorn.invalid/support/"},
        {"2.4&x=1", "318", "https://vorn.invalid/support/"},
        {std::nullopt, "318", "https://vorn.invalid/support/"},
        {"", "", "https://vorn.invalid/support/"},
    };
    for (const Case& c : cases) EXPECT_EQ(supportPageURL(c.version, c.build, system), c.address);
}

TEST(DuziSupportPage, OsReleaseGivesTheNameAndVersion)
{
    const DuziOsRelease debian = DuziOsRelease::parse(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    EXPECT_EQ(debian.prettyName, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(debian.version.major, 12);
    EXPECT_EQ(debian.version.minor, 0);
    const DuziOsRelease ubuntu = DuziOsRelease::parse("VERSION_ID=22.04\r\nPRETTY_NAME='Ubuntu 22.04.3 LTS'\r\n");
    EXPECT_EQ(ubuntu.prettyName, "Ubuntu 22.04.3 LTS");
    EXPECT_EQ(ubuntu.version.minor, 4);
    const DuziOsRelease broken = DuziOsRelease::parse("PRETTY_NAME=\"never closed\nVERSION_ID=rolling\n");
    EXPECT_EQ(broken.prettyName, "Linux");
    EXPECT_EQ(broken.version.major, 0);
}

} // namespace
} // namespace vorn
