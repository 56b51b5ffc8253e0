// The picture file that stands for the desktop, found from the desktop's own settings in a
// temporary home (GSettings and xfconf behind fakes): plain pictures, folders, videos, GNOME
// background descriptions and KDE packages, each with its trust or the reason there is none.

#include <gtest/gtest.h>

#include "WallpaperFixtures.h"
#include "platform/fake/FakeDesktopSettingsSources.h"
#include "platform/linux/DesktopWallpaperSettings.h"
#include "settings/wallpaper/DuziWallpaperFileFacts.h"
#include "settings/wallpaper/DuziWallpaperResolver.h"
#include "settings/wallpaper/DuziWallpaperStamp.h"

namespace vorn {
namespace {

using Unavailable = DuziWallpaperUnavailable;
using Trust = DuziWallpaperTrust;

class DuziWallpaperResolverTest : public ::testing::Test {
protected:
    DuziWallpaperResolution resolve(bool dark = false)
    {
        return DuziWallpaperResolver::resolve(display, {&settings, dark});
    }
    // The GNOME picture setting, as GSettings keeps it.
    void setGnome(const std::filesystem::path& file, const std::string& key = "picture-uri")
    {
        gsettings.set("org.gnome.desktop.background", key, "file://" + file.string());
    }

    testing::TemporaryHome home;
    FakeGSettings gsettings;
    FakeXfconf xfconf;
    LinuxDesktopWallpaperSettings settings{home.path(), "GNOME", &gsettings, &xfconf};
    DuziWallpaperDisplay display{"HDMI-1", false, 1920, 1080};
};

TEST_F(DuziWallpaperResolverTest, NothingSetHasNoSource)
{
    EXPECT_EQ(resolve().reason(), Unavailable::noSource);
    EXPECT_EQ(DuziWallpaperResolver::resolve(display, {nullptr, false}).reason(), Unavailable::noSource);
}

TEST_F(DuziWallpaperResolverTest, PlainChoicesResolveByWhatTheyName)
{
    home.write("pics/b.png");
    home.write("pics/a.JPG");
    home.write("hidden/.c.jpg");
    home.write("hidden/notes.txt");
    struct Case {
        std::string name;
        std::string value; // the setting as GSettings keeps it
        DuziWallpaperResolution expected;
    };
    const std::string root = home.path().string();
    const std::vector<Case> cases = {
        {"readable JPEG", "file://" + home.write("sky.jpg").string(),
         DuziWallpaperResolution::picked({home / "sky.jpg", std::nullopt, Trust::exact})},
        {"percent-encoded name", "file://" + root + "/my%20sky.jpg",
         DuziWallpaperResolution::picked({home.write("my sky.jpg"), std::nullopt, Trust::exact})},
        {"video", "file://" + home.write("waves.MP4").string(), DuziWallpaperResolution::unavailable(Unavailable::needsLiveCapture)},
        {"folder: first picture in name order", "file://" + root + "/pics",
         DuziWallpaperResolution::picked({home / "pics/a.JPG", std::nullopt, Trust::representative})},
        {"folder with only a hidden picture and text", root + "/hidden",
         DuziWallpaperResolution::unavailable(Unavailable::unreadable)},
        {"missing file", "file://" + root + "/gone.png", DuziWallpaperResolution::unavailable(Unavailable::unreadable)},
        {"not a local file", "https://example.invalid/sky.jpg", DuziWallpaperResolution::unavailable(Unavailable::undescribable)},
    };
    for (const Case& c : cases) {
        gsettings.set("org.gnome.desktop.background", "picture-uri", c.value);
        EXPECT_EQ(resolve(), c.expected) << c.name;
    }
}

TEST_F(DuziWallpaperResolverTest, GnomeDescriptionGivesItsFirstStillOrItsDarkPicture)
{
    const auto first = home.write("bg/first.jpg"), second = home.write("bg/second.jpg");
    const auto slideshow = home.write("bg/show.xml",
                                      "<background><starttime><year>2020</year></starttime>"
                                      "<static><duration>60</duration><file>" + first.string() + "</file></static>"
                                      "<transition><from>" + first.string() + "</from><to>" + second.string() + "</to></transition>"
                                      "<static><duration>60</duration><file>" + second.string() + "</file></static></background>");
    setGnome(slideshow);
    EXPECT_EQ(resolve(), DuziWallpaperResolution::picked({first, std::nullopt, Trust::representative}));

    const auto light = home.write("bg/light.png"), dark = home.write("bg/dark.png");
    const auto pair = home.write("bg/pair.xml", "<?xml version=\"1.0\"?><!DOCTYPE wallpapers SYSTEM \"x.dtd\"><wallpapers><wallpaper>"
                                                "<filename>" + light.string() + "</filename><filename-dark>" + dark.string() +
                                                "</filename-dark></wallpaper></wallpapers>");
    setGnome(pair);
    EXPECT_EQ(resolve(false), DuziWallpaperResolution::picked({light, std::nullopt, Trust::representative}));
    EXPECT_EQ(resolve(true), DuziWallpaperResolution::picked({dark, std::nullopt, Trust::representative}));

    // A description whose picture is gone, or that is not a description at all, is unreadable.
    setGnome(home.write("bg/broken.xml", "<background><static><file>/nowhere/x.jpg</file></static></background>"));
    EXPECT_EQ(resolve().reason(), Unavailable::unreadable);
    setGnome(home.write("bg/junk.xml", "<<<"));
    EXPECT_EQ(resolve().reason(), Unavailable::unreadable);
}

TEST_F(DuziWallpaperResolverTest, KdePackageGivesTheSizeNearestTheScreenAndItsDarkFolderWhenDark)
{
    for (const char* name : {"1280x720.jpg", "1920x1200.jpg", "3840x2160.jpg", "preview.png"})
        home.write(std::string("pkg/contents/images/") + name);
    home.write("pkg/contents/images_dark/1920x1080.png");
    home.write(".config/plasma-org.kde.plasma.desktop-appletsrc",
               "[Containments][1]\nwallpaperplugin=org.kde.image\n\n"
               "[Containments][1][Wallpaper][org.kde.image][General]\nImage=" + (home / "pkg").string() + "/\n");
    LinuxDesktopWallpaperSettings kde{home.path(), "KDE", &gsettings, &xfconf};
    setGnome(home.write("gnome.jpg")); // a GNOME schema left on a KDE box does not win
    EXPECT_EQ(DuziWallpaperResolver::resolve(display, {&kde, false}),
              DuziWallpaperResolution::picked({home / "pkg/contents/images/1920x1200.jpg", std::nullopt, Trust::representative}));
    EXPECT_EQ(DuziWallpaperResolver::resolve(display, {&kde, true}),
              DuziWallpaperResolution::picked({home / "pkg/contents/images_dark/1920x1080.png", std::nullopt, Trust::representative}));
    const DuziWallpaperDisplay small{"eDP-1", false, 1366, 768};
    EXPECT_EQ(DuziWallpaperResolver::resolve(small, {&kde, false}).pick()->url, home / "pkg/contents/images/1280x720.jpg");
}

TEST_F(DuziWallpaperResolverTest, SwitchingTheColourSchemeChangesThePickAndTheStamp)
{
    const auto light = home.write("light.jpg"), dark = home.write("dark.jpg");
    setGnome(light);
    setGnome(dark, "picture-uri-dark");
    EXPECT_EQ(resolve(false).pick()->url, light);
    EXPECT_EQ(resolve(true).pick()->url, dark);
    const auto lightStamp = DuziWallpaperStamp::make(display, {&settings, false}, light);
    const auto darkStamp = DuziWallpaperStamp::make(display, {&settings, true}, dark);
    ASSERT_TRUE(lightStamp && darkStamp);
    EXPECT_NE(*lightStamp, *darkStamp);
    EXPECT_TRUE(lightStamp->starts_with("HDMI-1|" + light.string() + "|")) << *lightStamp;
    EXPECT_TRUE(lightStamp->ends_with("|false|" + DuziWallpaperStamp::time(DuziWallpaperFileFacts::of(light).modified) + "/1"))
        << *lightStamp;
    EXPECT_FALSE(DuziWallpaperStamp::make(std::nullopt, {&settings, false}, light));
    EXPECT_EQ(DuziWallpaperStamp::time(0), "0.0");
    EXPECT_EQ(DuziWallpaperStamp::time(1700000000), "1700000000.0");
    EXPECT_EQ(DuziWallpaperStamp::time(1700000000.25), "1700000000.25");
}

} // namespace
} // namespace vorn
