/*
 * Checks the address of the support page and the reading of the os-release text that feeds it.
 * Version, build and distribution are added as query values only when they have a plain form; the
 * rest are dropped and the address still works.
 */
#include "menubar/DuziSupportPage.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The build depends on the version: with 2.4-beta or no version at all, build 318 is left out too.
// The distribution is judged on its own and can stay when both are gone.
TEST(DuziSupportPage, AddressCarriesOnlyCleanVersionsAndTheDistribution)
{
    struct Case {
        std::optional<std::string> version, build;
        const char* osRelease;
        const char* address;
    };
    const char* debian = "ID=debian\nVERSION_ID=\"12\"\n";
    // A bad value is dropped whole, not escaped or cut: 318a does not become 318, and 2.4&x=1
    // cannot add a parameter of its own.
    const std::vector<Case> cases{
        {"2.4.1", "318", debian, "https://help.example/support/?v=2.4.1&b=318&os=debian&osv=12"},
        {"2.4.1", "318a", debian, "https://help.example/support/?v=2.4.1&os=debian&osv=12"},
        {"2.4.1", std::nullopt, "ID=ubuntu\nVERSION_ID=22.04\n", "https://help.example/support/?v=2.4.1&os=ubuntu&osv=22.04"},
        {"2.4-beta", "318", debian, "https://help.example/support/?os=debian&osv=12"},
        {"2.4&x=1", "318", "", "https://help.example/support/"},
        {std::nullopt, "318", "ID=arch\n", "https://help.example/support/?os=arch"}, // a rolling release has no version
        {"1.0", "", "ID=\"my distro&x=1\"\nVERSION_ID=\"1 2\"\n", "https://help.example/support/?v=1.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(supportPageURL("https://help.example/support/", c.version, c.build, DuziOsRelease::parse(c.osRelease)),
                  c.address)
            << c.osRelease;
    // The query joins one the address already has.
    EXPECT_EQ(supportPageURL("https://help.example/?from=app", "1.0", "2", DuziOsRelease::parse("")),
              "https://help.example/?from=app&v=1.0&b=2");
}

TEST(DuziSupportPage, ABuildWithoutAnAddressHasNoSupportPage)
{
    // The suite is built without one: nothing points at a host that does not exist.
    EXPECT_EQ(supportAddress(), std::nullopt);
}

TEST(DuziSupportPage, OsReleaseGivesTheNameAndVersion)
{
    const DuziOsRelease debian = DuziOsRelease::parse(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    EXPECT_EQ(debian.prettyName, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(debian.version.major, 12);
    EXPECT_EQ(debian.version.minor, 0);
    // Covers a value without quotes, one in single quotes, and lines ending in a carriage return
    // that must not stay in the value. The minor version is a number, so 04 reads as 4.
    const DuziOsRelease ubuntu = DuziOsRelease::parse("VERSION_ID=22.04\r\nPRETTY_NAME='Ubuntu 22.04.3 LTS'\r\n");
    EXPECT_EQ(ubuntu.prettyName, "Ubuntu 22.04.3 LTS");
    EXPECT_EQ(ubuntu.version.minor, 4);
    // Bad input gives defaults instead of an error: a quote that never closes leaves the name
    // Linux, and a version that is not a number gives 0.
    const DuziOsRelease broken = DuziOsRelease::parse("PRETTY_NAME=\"never closed\nVERSION_ID=rolling\n");
    EXPECT_EQ(broken.prettyName, "Linux");
    EXPECT_EQ(broken.version.major, 0);
}

} // namespace
} // namespace vorn
