/*
 * Checks how XdgFolders turns environment variables into folders: a single user folder with a
 * fallback under HOME, a colon-separated list with a default, and the combined set read by
 * fromEnvironment. ScopedEnvironment sets the variables before each lookup, and since the
 * environment belongs to the whole process, these tests must not run on parallel threads.
 */
#include "platform/XdgFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorn {
namespace {

// Sets environment variables for one test and puts back what was there.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable, which the tests need to tell apart from setting it to an
    // empty string.
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied before the change, because the pointer from getenv may not
        // outlive a setenv or unsetenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(XdgFoldersTest, UserFoldersIgnoreUnsetEmptyAndRelativeValues)
{
    struct Case {
        const char* value;
        const char* home;
        std::string expected;
    };
    // A relative HOME is no better than none: the result is then an empty path, never one that
    // depends on the working directory.
    const Case cases[] = {
        {"/data", "/home/u", "/data"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"},
        {"relative/data", "relative-home", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.set("XDG_DATA_HOME", c.value);
        environment.set("HOME", c.home);
        EXPECT_EQ(XdgFolders::userFolder("XDG_DATA_HOME", ".local/share").string(), c.expected)
            << (c.value ? c.value : "(unset)") << " with HOME " << (c.home ? c.home : "(unset)");
    }
}

TEST(XdgFoldersTest, FolderListsKeepAbsoluteEntriesInOrder)
{
    ScopedEnvironment environment;
    // The empty and the relative entry are dropped, and "/b" stays ahead of "/a" because the order
    // is a ranking, not sorted.
    environment.set("XDG_DATA_DIRS", "/b::relative:/a");
    EXPECT_EQ(XdgFolders::folderList("XDG_DATA_DIRS", "/usr/share"),
              (std::vector<std::filesystem::path>{"/b", "/a"}));
    // An empty variable counts as unset, so the default list applies.
    environment.set("XDG_DATA_DIRS", "");
    EXPECT_EQ(XdgFolders::folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"),
              (std::vector<std::filesystem::path>{"/usr/local/share", "/usr/share"}));
}

TEST(XdgFoldersTest, FromEnvironmentSplitsTheDesktopNames)
{
    ScopedEnvironment environment;
    environment.set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    environment.set("XDG_CONFIG_HOME", "/cfg");
    const auto folders = XdgFolders::fromEnvironment();
    EXPECT_EQ(folders.desktops, (std::vector<std::string>{"ubuntu", "GNOME"}));
    EXPECT_EQ(folders.configHome, std::filesystem::path("/cfg"));
}

} // namespace
} // namespace vorn
