// The desktops' own settings as the readers find them: which reader goes first, what each config
// file yields, and config files treated as untrusted text (bounded, never run).

#include <gtest/gtest.h>

#include "WallpaperFixtures.h"
#include "platform/fake/FakeDesktopSettingsSources.h"
#include "platform/linux/DesktopWallpaperSettings.h"

namespace vorn {
namespace {

// The tests fill the two fakes and write config files under `home`, then ask a reader built on all
// three. Nothing is set at the start, so a source answers only if the test filled it.
class LinuxDesktopWallpaperSettingsTest : public ::testing::Test {
protected:
    std::optional<std::filesystem::path> fileOf(const std::string& desktop, const std::string& output = "DP-1")
    {
        // A new reader for each call, so one test can ask as several desktops over the same
        // sources.
        LinuxDesktopWallpaperSettings settings{home.path(), desktop, &gsettings, &xfconf};
        const auto choice = settings.choice(output, false);
        // No choice at all and a choice without a local file both come out empty here; tests that
        // must tell them apart call `choice` themselves.
        return choice ? choice->file : std::nullopt;
    }

    testing::TemporaryHome home;
    FakeGSettings gsettings;
    FakeXfconf xfconf;
};

TEST_F(LinuxDesktopWallpaperSettingsTest, TheRunningDesktopIsAskedFirst)
{
    // Every source is filled at once with a different path, so the path that comes back shows
    // which reader won.
    gsettings.set("org.gnome.desktop.background", "picture-uri", "file:///g.jpg");
    gsettings.set("org.cinnamon.desktop.background", "picture-uri", "file:///c.jpg");
    gsettings.set("org.mate.background", "picture-filename", "/m.jpg");
    xfconf.set("/backdrop/screen0/monitorDP-1/workspace0/last-image", "/x.jpg");
    home.write(".fehbg", "feh --bg-fill '/f.jpg'\n");
    home.write(".config/plasma-org.kde.plasma.desktop-appletsrc",
               "[Containments][1]\nwallpaperplugin=org.kde.image\n"
               "[Containments][1][Wallpaper][org.kde.image][General]\nImage=file:///k/\n");
    // The setting ends in a slash and the expected path does not; `std::filesystem::path` compares
    // "/k/" and "/k" as different, so the reader has to drop it.
    EXPECT_EQ(fileOf("KDE"), "/k"); // a GNOME schema left on a KDE box does not win
    EXPECT_EQ(fileOf("X-Cinnamon"), "/c.jpg");
    EXPECT_EQ(fileOf("MATE"), "/m.jpg");
    EXPECT_EQ(fileOf("XFCE"), "/x.jpg");
    EXPECT_EQ(fileOf("Budgie:GNOME"), "/g.jpg");
    EXPECT_EQ(fileOf(""), "/g.jpg"); // no desktop named: the fixed order
    // A desktop name without a reader of its own falls back to the fixed order, where GNOME's
    // setting comes before the .fehbg file that is also there.
    EXPECT_EQ(fileOf("i3"), "/g.jpg");
}

TEST_F(LinuxDesktopWallpaperSettingsTest, ASettingNamesALocalFileOrNone)
{
    const std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> cases = {
        {"file:///g.jpg", "/g.jpg"},
        {"file:///my%20sky.jpg", "/my sky.jpg"},
        {"/plain/path.jpg", "/plain/path.jpg"},
        {"https://example.invalid/sky.jpg", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        // Each round overwrites the same key, so only the current value can answer.
        gsettings.set("org.gnome.desktop.background", "picture-uri", value);
        LinuxDesktopWallpaperSettings settings{home.path(), "GNOME", &gsettings, &xfconf};
        const auto choice = settings.choice("DP-1", false);
        ASSERT_TRUE(choice) << value; // a setting that names no local file still answers
        EXPECT_EQ(choice->desktop, "gnome") << value;
        EXPECT_EQ(choice->file, expected) << value;
    }
}

TEST_F(LinuxDesktopWallpaperSettingsTest, TheDarkSchemeAsksForTheDarkPictureFirst)
{
    gsettings.set("org.gnome.desktop.background", "picture-uri", "file:///light.jpg");
    LinuxDesktopWallpaperSettings settings{home.path(), "GNOME", &gsettings, &xfconf};
    EXPECT_EQ(settings.choice("DP-1", true)->file, "/light.jpg"); // no dark picture: the one picture
    // The key is added after the reader has already answered once; the same reader must see it, so
    // it may not hold on to its first answer.
    gsettings.set("org.gnome.desktop.background", "picture-uri-dark", "file:///dark.jpg");
    EXPECT_EQ(settings.choice("DP-1", true)->file, "/dark.jpg");
    EXPECT_EQ(settings.choice("DP-1", false)->file, "/light.jpg");
}

TEST_F(LinuxDesktopWallpaperSettingsTest, XfceTakesThisMonitorsFirstWorkspace)
{
    // workspace1 is set first, yet workspace0 is expected, so the order of setting must not
    // decide.
    xfconf.set("/backdrop/screen0/monitorDP-1/workspace1/last-image", "/dp-ws1.jpg");
    xfconf.set("/backdrop/screen0/monitorDP-1/workspace0/last-image", "/dp-ws0.jpg");
    xfconf.set("/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/hdmi.jpg");
    // A property next to `last-image` whose value is no picture; it must not be taken for one.
    xfconf.set("/backdrop/screen0/monitorHDMI-1/workspace0/image-style", "5");
    EXPECT_EQ(fileOf("XFCE", "DP-1"), "/dp-ws0.jpg");
    EXPECT_EQ(fileOf("XFCE", "HDMI-1"), "/hdmi.jpg");
    EXPECT_EQ(fileOf("XFCE", "VGA-9"), "/dp-ws0.jpg"); // an unknown monitor: the first one listed
}

TEST_F(LinuxDesktopWallpaperSettingsTest, ConfigFilesOfWindowManagersAndKde)
{
    struct Case {
        std::string name;
        std::string file;
        std::string text;
        std::optional<std::filesystem::path> expected;
    };
    // The named pictures do not exist; the reader reports what a file names without checking the
    // disk. Paths that need a shell to expand them yield none instead of the raw text. In the KDE
    // case, containment 2 still has an Image from the image plugin, but its `wallpaperplugin` is
    // the colour one, so containment 7 wins.
    const std::vector<Case> cases = {
        {"feh, single quotes with a blank", ".fehbg", "#!/bin/sh\nfeh --no-fehbg --bg-scale '/home/u/my pic.jpg' \n",
         "/home/u/my pic.jpg"},
        {"feh, two monitors: the first picture", ".fehbg", "feh --bg-fill \"/a.png\" '/b.png'\n", "/a.png"},
        {"feh, image-bg colour before the path", ".fehbg", "/usr/bin/feh --image-bg black --bg-center /c.png\n", "/c.png"},
        {"feh, a path a shell would expand", ".fehbg", "feh --bg-fill \"$HOME/x.jpg\"\n", std::nullopt},
        {"feh, command substitution", ".fehbg", "feh --bg-fill `cat /etc/wall`\n", std::nullopt},
        {"feh, another program", ".fehbg", "rm -rf /tmp/x\n", std::nullopt},
        {"nitrogen", ".config/nitrogen/bg-saved.cfg", "[xin_-1]\nfile=/n.jpg\nmode=5\nbgcolor=#000000\n", "/n.jpg"},
        {"KDE: the image containment, not the panel", ".config/plasma-org.kde.plasma.desktop-appletsrc",
         "[Containments][2]\nplugin=org.kde.panel\nwallpaperplugin=org.kde.color\n"
         "[Containments][2][Wallpaper][org.kde.image][General]\nImage=file:///old.png\n"
         "[Containments][7]\nwallpaperplugin=org.kde.image\n"
         "[Containments][7][Wallpaper][org.kde.image][General]\nImage=file:///usr/share/wallpapers/Next/\n",
         "/usr/share/wallpapers/Next"},
    };
    for (const Case& c : cases) {
        // Several cases write .fehbg, and a file left by an earlier case could answer for a later
        // one, so each gets its own home.
        testing::TemporaryHome fresh;
        fresh.write(c.file, c.text);
        // Without a desktop name and with both setting sources null, only the config file can
        // answer.
        LinuxDesktopWallpaperSettings settings{fresh.path(), "", nullptr, nullptr};
        const auto choice = settings.choice("DP-1", false);
        EXPECT_EQ(choice ? choice->file : std::nullopt, c.expected) << c.name;
        // The choice must also point back to the config file it was read from; where no choice
        // came back there is nothing to compare.
        if (choice) EXPECT_EQ(choice->settingsFile, fresh / c.file) << c.name;
    }
}

TEST_F(LinuxDesktopWallpaperSettingsTest, AnOversizedConfigFileIsIgnored)
{
    // The valid command comes first and the padding alone is as long as the limit, so the file is
    // 23 bytes over. Reading just the first part would still find /f.jpg; the whole file has to be
    // refused.
    home.write(".fehbg", "feh --bg-fill '/f.jpg'\n" + std::string(LinuxDesktopWallpaperSettings::kMaxFileBytes, '#'));
    EXPECT_EQ(fileOf(""), std::nullopt);
    // The same command without the padding is accepted, which shows that size was the only reason.
    home.write(".fehbg", "feh --bg-fill '/f.jpg'\n");
    EXPECT_EQ(fileOf(""), "/f.jpg");
}

} // namespace
} // namespace vorn
