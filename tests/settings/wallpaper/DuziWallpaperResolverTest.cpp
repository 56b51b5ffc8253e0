// The picture file that stands for the desktop, found from what the desktop's settings name (a fake
// answers) among files of a temporary home: plain pictures, folders, videos, GNOME background
// descriptions and KDE packages, each with its trust or the reason there is none.

#include <gtest/gtest.h>

#include "WallpaperFixtures.h"
#include "platform/fake/FakeDesktopWallpaperSettings.h"
#include "settings/wallpaper/DuziWallpaperFileFacts.h"
#include "settings/wallpaper/DuziWallpaperResolver.h"
#include "settings/wallpaper/DuziWallpaperStamp.h"

namespace vorn {
namespace {

using Unavailable = DuziWallpaperUnavailable;
using Trust = DuziWallpaperTrust;

// GoogleTest builds this fixture anew for each test, so files and settings never carry over. A
// test writes real files under `home`, lets `settings` name one of them, and calls the resolver,
// which gets the fake by pointer and so answers from whatever was set last.
class DuziWallpaperResolverTest : public ::testing::Test {
protected:
    DuziWallpaperResolution resolve(bool dark = false)
    {
        return DuziWallpaperResolver::resolve(display, {&settings, dark});
    }
    // What the desktop's settings name, kept in the settings file the stamp reads the time of.
    DesktopWallpaperChoice choiceOf(std::optional<std::filesystem::path> file)
    {
        return {"gnome", std::move(file), home / ".config/dconf/user"};
    }
    void setChoice(std::optional<std::filesystem::path> file) { settings.answer = choiceOf(std::move(file)); }

    testing::TemporaryHome home;
    FakeDesktopWallpaperSettings settings;
    DuziWallpaperDisplay display{"HDMI-1", false, 1920, 1080};
};

TEST_F(DuziWallpaperResolverTest, NothingSetHasNoSource)
{
    EXPECT_EQ(resolve().reason(), Unavailable::noSource);
    // A null settings pointer is a valid input and ends in the same reason as settings that were
    // never given an answer.
    EXPECT_EQ(DuziWallpaperResolver::resolve(display, {nullptr, false}).reason(), Unavailable::noSource);
}

TEST_F(DuziWallpaperResolverTest, PlainChoicesResolveByWhatTheyName)
{
    // b.png is written before a.JPG, so an answer in creation order would fail the folder case.
    // The upper-case extension must still count as a picture.
    home.write("pics/b.png");
    home.write("pics/a.JPG");
    home.write("hidden/.c.jpg");
    home.write("hidden/notes.txt");
    struct Case {
        std::string name;
        std::optional<std::filesystem::path> file; // what the setting names; none: no local file
        DuziWallpaperResolution expected;
    };
    // The `home.write` calls run while this table is built, so those files exist before the loop
    // starts; gone.png is named but never written. Each written file holds just "x", so a JPEG or
    // a video can only be told by its name. A file the setting names directly is `exact`, while
    // one chosen out of a folder is `representative`.
    const std::vector<Case> cases = {
        {"readable JPEG", home.write("sky.jpg"), DuziWallpaperResolution::picked({home / "sky.jpg", std::nullopt, Trust::exact})},
        {"name with a blank", home.write("my sky.jpg"),
         DuziWallpaperResolution::picked({home / "my sky.jpg", std::nullopt, Trust::exact})},
        {"video", home.write("waves.MP4"), DuziWallpaperResolution::unavailable(Unavailable::needsLiveCapture)},
        {"folder: first picture in name order", home / "pics",
         DuziWallpaperResolution::picked({home / "pics/a.JPG", std::nullopt, Trust::representative})},
        {"folder with only a hidden picture and text", home / "hidden",
         DuziWallpaperResolution::unavailable(Unavailable::unreadable)},
        {"missing file", home / "gone.png", DuziWallpaperResolution::unavailable(Unavailable::unreadable)},
        {"not a local file", std::nullopt, DuziWallpaperResolution::unavailable(Unavailable::undescribable)},
    };
    for (const Case& c : cases) {
        setChoice(c.file);
        EXPECT_EQ(resolve(), c.expected) << c.name;
    }
}

TEST_F(DuziWallpaperResolverTest, GnomeDescriptionGivesItsFirstStillOrItsDarkPicture)
{
    const auto first = home.write("bg/first.jpg"), second = home.write("bg/second.jpg");
    // The description holds absolute paths, and both pictures exist. The first static's file is
    // expected whatever the time of day, and it is only `representative` because the slideshow
    // also shows second.jpg.
    const auto slideshow = home.write("bg/show.xml",
                                      "<background><starttime><year>2020</year></starttime>"
                                      "<static><duration>60</duration><file>" + first.string() + "</file></static>"
                                      "<transition><from>" + first.string() + "</from><to>" + second.string() + "</to></transition>"
                                      "<static><duration>60</duration><file>" + second.string() + "</file></static></background>");
    setChoice(slideshow);
    EXPECT_EQ(resolve(), DuziWallpaperResolution::picked({first, std::nullopt, Trust::representative}));

    const auto light = home.write("bg/light.png"), dark = home.write("bg/dark.png");
    // x.dtd is never written, so the description has to be read without its DTD.
    const auto pair = home.write("bg/pair.xml", "<?xml version=\"1.0\"?><!DOCTYPE wallpapers SYSTEM \"x.dtd\"><wallpapers><wallpaper>"
                                                "<filename>" + light.string() + "</filename><filename-dark>" + dark.string() +
                                                "</filename-dark></wallpaper></wallpapers>");
    setChoice(pair);
    EXPECT_EQ(resolve(false), DuziWallpaperResolution::picked({light, std::nullopt, Trust::representative}));
    // Same file and same setting as the line above: the dark flag alone moves the pick from
    // `filename` to `filename-dark`.
    EXPECT_EQ(resolve(true), DuziWallpaperResolution::picked({dark, std::nullopt, Trust::representative}));

    // A description whose picture is gone, or that is not a description at all, is unreadable.
    setChoice(home.write("bg/broken.xml", "<background><static><file>/nowhere/x.jpg</file></static></background>"));
    // This XML is well formed; it fails because the only picture it names does not exist.
    EXPECT_EQ(resolve().reason(), Unavailable::unreadable);
    setChoice(home.write("bg/junk.xml", "<<<"));
    EXPECT_EQ(resolve().reason(), Unavailable::unreadable);
}

TEST_F(DuziWallpaperResolverTest, KdePackageGivesTheSizeNearestTheScreenAndItsDarkFolderWhenDark)
{
    // The files hold no image data, so their sizes can only come from the names. preview.png
    // carries no size and must not be picked.
    for (const char* name : {"1280x720.jpg", "1920x1200.jpg", "3840x2160.jpg", "preview.png"})
        home.write(std::string("pkg/contents/images/") + name);
    home.write("pkg/contents/images_dark/1920x1080.png");
    setChoice(home / "pkg");
    // For 1920x1080, 1920x1200 is off by 0 and 120, 1280x720 by 640 and 360, and 3840x2160 by 1920
    // and 1080.
    EXPECT_EQ(resolve(false),
              DuziWallpaperResolution::picked({home / "pkg/contents/images/1920x1200.jpg", std::nullopt, Trust::representative}));
    EXPECT_EQ(resolve(true),
              DuziWallpaperResolution::picked({home / "pkg/contents/images_dark/1920x1080.png", std::nullopt, Trust::representative}));
    const DuziWallpaperDisplay small{"eDP-1", false, 1366, 768};
    // Nearest may mean smaller than the screen: for 1366x768, 1280x720 is off by 86 and 48, and
    // 1920x1200 by 554 and 432.
    EXPECT_EQ(DuziWallpaperResolver::resolve(small, {&settings, false}).pick()->url, home / "pkg/contents/images/1280x720.jpg");
}

TEST_F(DuziWallpaperResolverTest, SwitchingTheColourSchemeChangesThePickAndTheStamp)
{
    const auto light = home.write("light.jpg"), dark = home.write("dark.jpg");
    setChoice(light);
    // The fake now has separate answers for the two schemes, so the calls below differ only in the
    // dark flag.
    settings.darkAnswer = choiceOf(dark);
    EXPECT_EQ(resolve(false).pick()->url, light);
    EXPECT_EQ(resolve(true).pick()->url, dark);
    const auto lightStamp = DuziWallpaperStamp::make(display, {&settings, false}, light);
    const auto darkStamp = DuziWallpaperStamp::make(display, {&settings, true}, dark);
    // Both stamps are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(lightStamp && darkStamp);
    EXPECT_NE(*lightStamp, *darkStamp);
    EXPECT_TRUE(lightStamp->starts_with("HDMI-1|" + light.string() + "|")) << *lightStamp;
    // The expected time is read back from the file and formatted by the same `time` function, so
    // the check does not depend on when the test runs.
    EXPECT_TRUE(lightStamp->ends_with("|false|" + DuziWallpaperStamp::time(DuziWallpaperFileFacts::of(light).modified) + "/1"))
        << *lightStamp;
    // Without a display there is no stamp, even though the settings and the file are fine.
    EXPECT_FALSE(DuziWallpaperStamp::make(std::nullopt, {&settings, false}, light));
    // Whole seconds keep one decimal, so 1700000000 becomes "1700000000.0". The fraction tested
    // below is a quarter, which a double holds exactly, so its text has no rounding digits.
    EXPECT_EQ(DuziWallpaperStamp::time(0), "0.0");
    EXPECT_EQ(DuziWallpaperStamp::time(1700000000), "1700000000.0");
    EXPECT_EQ(DuziWallpaperStamp::time(1700000000.25), "1700000000.25");
}

} // namespace
} // namespace vorn
