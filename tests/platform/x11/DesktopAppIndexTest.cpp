// Naming windows by the desktop file that matches them, over desktop files written for the test.

#include "platform/DesktopAppIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace vorn {
namespace {
namespace fs = std::filesystem;

class DesktopFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("vorn-desktop-" + std::to_string(std::random_device{}()));
        fs::create_directories(user() / "sub");
        fs::create_directories(system());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path user() const { return root_ / "home" / "applications"; }
    fs::path system() const { return root_ / "usr" / "applications"; }

    static void write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string app(const std::string& extra = {})
    {
        return "[Desktop Entry]\nType=Application\nName=Thing\nExec=thing\n" + extra;
    }

    fs::path root_;
};

TEST_F(DesktopFolders, MatchesByApplicationIdThenWmClassThenFileName)
{
    write(system() / "org.example.Editor.desktop", app());
    write(system() / "writer.desktop", app("StartupWMClass=LibreWriter\n"));
    write(system() / "xterm.desktop", app());
    write(system() / "org.kde.kate.desktop", app());
    DesktopAppIndex index({user(), system()});

    struct Case {
        const char* gtk;
        const char* wmClass;
        const char* instance;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"org.example.editor", "Whatever", "whatever", "org.example.Editor"}, // application id, any case
        {"", "librewriter", "soffice", "writer"},                            // StartupWMClass
        {"", "Soffice", "LIBREWRITER", "writer"},                            // ... also on the instance
        {"", "XTerm", "xterm", "xterm"},                                      // file name
        {"", "Kate", "kate", "org.kde.kate"},                                 // last part of a dotted id
        {"", "Unknown", "unknown", std::nullopt},
        {"", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.match({c.gtk, c.wmClass, c.instance}), c.id) << c.wmClass;
    }
}

TEST_F(DesktopFolders, UserFolderWinsAndHiddenEntriesHideTheSystemOne)
{
    write(user() / "tool.desktop", app("StartupWMClass=UserTool\n"));
    write(system() / "tool.desktop", app("StartupWMClass=SystemTool\n"));
    write(user() / "gone.desktop", app("Hidden=true\n"));
    write(system() / "gone.desktop", app("StartupWMClass=Gone\n"));
    write(user() / "sub" / "nested.desktop", app("StartupWMClass=Nested\n"));
    DesktopAppIndex index({user(), system()});

    EXPECT_EQ(index.match({"", "UserTool", ""}), "tool");
    EXPECT_EQ(index.match({"", "SystemTool", ""}), std::nullopt);
    EXPECT_EQ(index.match({"", "Gone", ""}), std::nullopt);
    EXPECT_EQ(index.match({"", "Nested", ""}), "sub-nested");
}

TEST_F(DesktopFolders, SkipsFilesThatAreNotApplicationEntries)
{
    write(system() / "link.desktop", "[Desktop Entry]\nType=Link\nURL=http://x\nStartupWMClass=Link\n");
    write(system() / "other-group.desktop",
          "[Desktop Action new]\nType=Application\nStartupWMClass=Wrong\n[Desktop Entry]\nType=Application\n");
    write(system() / "huge.desktop", app("StartupWMClass=Huge\n" + std::string(DesktopAppIndex::maxFileBytes, '#')));
    write(system() / "binary.desktop", std::string("\0\1\2[Desktop Entry\xff\n=", 20));
    write(system() / "notes.txt", app("StartupWMClass=Notes\n"));
    DesktopAppIndex index({user(), system(), root_ / "missing"});

    EXPECT_EQ(index.match({"", "Link", ""}), std::nullopt);
    EXPECT_EQ(index.match({"", "Wrong", ""}), std::nullopt) << "keys of other groups do not count";
    EXPECT_EQ(index.match({"", "other-group", ""}), "other-group");
    EXPECT_EQ(index.match({"", "Huge", ""}), std::nullopt) << "an oversized file is not read";
    EXPECT_EQ(index.match({"", "Notes", ""}), std::nullopt);
    EXPECT_EQ(index.entries().size(), 1u);
}

TEST_F(DesktopFolders, RefreshSeesNewlyInstalledApps)
{
    DesktopAppIndex index({user(), system()});
    EXPECT_EQ(index.match({"", "Fresh", ""}), std::nullopt);
    write(system() / "fresh.desktop", app());
    EXPECT_EQ(index.match({"", "Fresh", ""}), std::nullopt) << "the scan is kept until refreshed";
    index.refresh();
    EXPECT_EQ(index.match({"", "Fresh", ""}), "fresh");
}

TEST(DesktopAppIndexFolders, FollowXdgVariablesAndIgnoreRelativeEntries)
{
    setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    setenv("XDG_DATA_DIRS", "/opt/a:relative/b::/opt/c", 1);
    const auto folders = DesktopAppIndex::standardFolders();
    EXPECT_EQ(folders, (std::vector<fs::path>{"/tmp/data-home/applications", "/opt/a/applications", "/opt/c/applications"}));
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}

} // namespace
} // namespace vorn
