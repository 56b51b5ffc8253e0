/*
 * Checks the facts behind the program's launch line: hardware model, resident memory, operating
 * system and locale, and then the line built from them. Readers that take a path are pointed at
 * files in a temporary folder, so parsing and fallbacks can be compared exactly. Called without
 * arguments, the same readers look at the real machine, where only a non-empty or well-formed
 * answer can be expected. The locale test changes the environment of the whole process and
 * restores it at its end.
 */
#include "diagnostics/DuziLaunchDiagnostics.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace vorn {
namespace {

using test::writeWhole;

TEST(DuziLaunchDiagnostics, HardwareModelFromFirmwareOrUnknown)
{
    test::TempFolder temp;
    const auto file = temp.path() / "product_name";
    // Surrounding white space is trimmed, control characters are dropped singly (the escape byte
    // goes, its "[31m" stays), and the result is cut at 256 characters. Text that is blank after
    // trimming counts as no model.
    const std::pair<std::string, std::string> cases[] = {
        {"ThinkPad X1 Carbon Gen 9\n", "ThinkPad X1 Carbon Gen 9"},
        {"  \n", "unknown machine"},
        {"", "unknown machine"},
        {"Bad\x1b[31mName\n", "Bad[31mName"},
        {std::string(1000, 'M'), std::string(256, 'M')},
    };
    for (const auto& [content, expected] : cases) {
        writeWhole(file, content);
        EXPECT_EQ(readHardwareModel(file), expected);
    }
    EXPECT_EQ(readHardwareModel(temp.path() / "missing"), "unknown machine");
    EXPECT_FALSE(hardwareModel().empty());
}

TEST(DuziLaunchDiagnostics, MemoryFootprintFromResidentPages)
{
    test::TempFolder temp;
    const auto statm = temp.path() / "statm";
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // The second field counts resident pages. With 4096-byte pages it is 46848, which makes 183
    // MB; the first field would give about 390.
    writeWhole(statm, "100000 " + std::to_string(183L * 1048576 / pageSize) + " 300 4 0 500 0\n");
    EXPECT_EQ(memoryFootprintText(statm), "183 MB");
    writeWhole(statm, "garbage");
    EXPECT_EQ(memoryFootprintText(statm), "?");
    EXPECT_EQ(memoryFootprintText(temp.path() / "missing"), "?");
    EXPECT_TRUE(std::regex_match(memoryFootprintText(), std::regex(R"(\d+ MB)")));
}

TEST(DuziLaunchDiagnostics, OperatingSystemFromOsRelease)
{
    test::TempFolder temp;
    const auto file = temp.path() / "os-release";
    writeWhole(file, "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    EXPECT_EQ(operatingSystemVersion(file, "6.1.0-18-amd64"), "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64");
    // The inner quotes are escaped with a backslash in the file, and the backslashes must go. The
    // empty kernel release must not leave a trailing blank.
    writeWhole(file, "PRETTY_NAME='Arch \\'Linux\\''\n");
    EXPECT_EQ(operatingSystemVersion(file, ""), "Arch 'Linux'");
    writeWhole(file, "PRETTY_NAME=Plain\n");
    EXPECT_EQ(operatingSystemVersion(file, "6.8"), "Plain 6.8");
    EXPECT_EQ(operatingSystemVersion(temp.path() / "missing", "6.8"), "Linux 6.8");
    EXPECT_FALSE(operatingSystemVersion().empty());
}

TEST(DuziLaunchDiagnostics, LocaleIdentifierWithoutCodeSet)
{
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The texts are copied because a pointer from getenv may not survive setenv or unsetenv.
    // Afterwards saved is only compared with null.
    std::string copies[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        copies[i] = saved[i] ? saved[i] : "";
        ::unsetenv(names[i]);
    }
    EXPECT_EQ(localeIdentifier(), "C");
    ::setenv("LANG", "de_CH.UTF-8", 1);
    EXPECT_EQ(localeIdentifier(), "de_CH");
    ::setenv("LC_ALL", "sr_RS.UTF-8@latin", 1);
    // LC_ALL wins over the LANG set above, and the modifier after "@" goes together with the code
    // set.
    EXPECT_EQ(localeIdentifier(), "sr_RS");
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            ::setenv(names[i], copies[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST(DuziLaunchDiagnostics, LaunchLine)
{
    DuziLaunchFacts facts;
    facts.version = "1.4";
    facts.build = "57";
    facts.bundleIdentifier = "vorn";
    facts.bundlePath = "/usr/bin/vorn";
    facts.systemVersion = "Debian GNU/Linux 12 (bookworm) 6.1.0";
    facts.hardwareModel = "ThinkPad X1";
    // The extra 12345 bytes must not show: the line still says 16 GB.
    facts.physicalMemoryBytes = (16ull << 30) + 12345;
    facts.processorCount = 8;
    facts.locale = "de_CH";
    facts.memory = "61 MB";
    EXPECT_EQ(launchLine(facts),
              "LAUNCH 1.4 (build 57, release build), bundle vorn, at /usr/bin/vorn, Linux Debian "
              "GNU/Linux 12 (bookworm) 6.1.0, ThinkPad X1, 16 GB RAM, 8 cores, locale de_CH, memory 61 MB");

    const DuziLaunchFacts here = DuziLaunchFacts::gather("1.0", "1", "vorn");
    EXPECT_GT(here.processorCount, 0);
    EXPECT_GT(here.physicalMemoryBytes, 0u);
    EXPECT_FALSE(here.bundlePath.empty());
}

} // namespace
} // namespace vorn
