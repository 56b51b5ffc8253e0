// The desktop picture cache on a virtual clock, with a capturer, file loader and settings window the
// test drives: starting, stopping, refreshing on ticks and events, counting failed captures and
// dropping results of older generations.

#include <gtest/gtest.h>

#include "base/FakeScheduler.h"
#include "platform/fake/FakeDesktopWallpaperSettings.h"
#include "settings/wallpaper/DuziWallpaperCache.h"

#include <deque>

namespace vorn {
namespace {

// A 24 by 16 picture whose 24 * 16 * 4 = 1536 bytes all hold the same level, the fourth byte of
// each pixel included. One number therefore tells two pictures apart, and a scenario can check any
// single byte to see which picture the cache holds.
DesktopPictureImage solid(std::uint8_t level)
{
    return {24, 16, std::vector<std::uint8_t>(24 * 16 * 4, level)};
}

// The cache keeps a reference to this object, so flipping granted in the middle of a scenario acts
// as the user giving or revoking the permission; the next refresh sees it.
struct Access final : DuziScreenCaptureAccess {
    bool granted = true;
    bool preflight() override { return granted; }
};

// Keeps each completion callback instead of answering, so a capture stays in flight until the
// scenario calls finish. That gap is where scenarios stop the cache, change the name or revoke the
// permission. calls counts captures begun, not captures answered.
struct Capturer final : DuziDesktopCapturer {
    std::deque<DuziWallpaperImageDone> pending;
    int calls = 0;
    std::optional<std::string> identity; // none: this capturer cannot name the picture
    void capture(const DuziWallpaperScreen&, DuziWallpaperImageDone done) override
    {
        ++calls;
        pending.push_back(std::move(done));
    }
    std::optional<std::string> pictureIdentity(const DuziWallpaperScreen&) override { return identity; }
    void finish(std::optional<DesktopPictureImage> picture)
    {
        ASSERT_FALSE(pending.empty());
        // The callback is taken out of the queue before it runs, because it may start another
        // capture at once and push onto pending. After a second failed capture it does exactly
        // that: calls goes from 3 to 4 inside one finish.
        auto done = std::move(pending.front());
        pending.pop_front();
        done(std::move(picture));
    }
};

// Works like the capturer for files, and also keeps each pick in order, so a scenario can check
// how often a file was loaded and with which trust.
struct Loader final : DuziWallpaperFileLoader {
    std::deque<DuziWallpaperImageDone> pending;
    std::vector<DuziWallpaperPick> picks;
    void load(const DuziWallpaperPick& pick, DuziWallpaperImageDone done) override
    {
        picks.push_back(pick);
        pending.push_back(std::move(done));
    }
    void finish(std::optional<DesktopPictureImage> picture)
    {
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front());
        pending.pop_front();
        done(std::move(picture));
    }
};

// Starts as a visible window on a 1920 by 1080 screen. Resetting screen stands for a window with
// no screen; clearing visible hides the window but leaves its screen known.
struct Windows final : DuziSettingsWindowProbe {
    std::optional<DuziWallpaperScreen> screen = DuziWallpaperScreen{{"DP-1", false, 1920, 1080}, {0, 0, 1920, 1080}};
    bool visible = true;
    std::optional<DuziWallpaperScreen> settingsWindowScreen() override { return screen; }
    bool settingsWindowIsVisible() override { return visible; }
};

// Member order matters: the cache is built from references to the fakes, so they are declared
// before it and are destroyed after it. The subscription comes last and goes first, while the
// cache and the counter it writes to still exist.
struct Rig {
    Rig()
    {
        imageCount = cache.image().subscribe([this](const DuziWallpaperImage&) { ++published; });
    }
    // Started, with the first capture applied.
    void startLive(std::uint8_t level = 50)
    {
        // The capture is already pending when start returns, which is why finish can follow
        // directly. A failed assertion here leaves only this helper; the scenario that called it
        // runs on.
        cache.start();
        capturer.finish(solid(level));
        ASSERT_TRUE(cache.finished().value());
        ASSERT_EQ(cache.origin().value(), DuziWallpaperOrigin::live());
    }
    // One watch interval of virtual time. A capture begun by the tick is still pending afterwards
    // and needs its own finish.
    void tick() { clock.advance(DuziWallpaperCache::kWatchInterval); }

    FakeScheduler clock;
    Access access;
    Capturer capturer;
    Loader loader;
    Windows windows;
    FakeDesktopWallpaperSettings settings;
    // The environment is asked for through a lambda that hands out a pointer to settings, so an
    // answer changed during a scenario counts from the next lookup.
    DuziWallpaperCache cache{{clock, access, capturer, loader, windows,
                              [this] { return DuziWallpaperEnvironment{&settings, false}; }}};
    // Scenarios compare this with a value noted earlier, so publications during the setup do not
    // matter.
    int published = 0;
    Subscription imageCount;
};

struct Scenario {
    const char* name;
    std::function<void(Rig&)> run;
};

TEST(DuziWallpaperCacheTest, Scenarios)
{
    const std::vector<Scenario> scenarios = {
        {"a second start only refreshes, and not before the first load is done",
         [](Rig& rig) {
             // The first load is still pending at the second call, so calls stays at 1. Once it is
             // answered, the same call acts as a refresh and begins capture 2.
             rig.cache.start();
             rig.cache.start();
             EXPECT_EQ(rig.capturer.calls, 1);
             rig.capturer.finish(solid(50));
             rig.cache.start();
             EXPECT_EQ(rig.capturer.calls, 2);
             EXPECT_TRUE(rig.cache.capturing());
         }},
        {"a stop during the first load drops its result",
         [](Rig& rig) {
             rig.cache.start();
             rig.cache.stop();
             // The capturer cannot be cancelled, so its answer arrives after the stop. The cache
             // must ignore it: no picture, and finished stays false.
             rig.capturer.finish(solid(50));
             EXPECT_FALSE(rig.cache.image().value());
             EXPECT_FALSE(rig.cache.finished().value());
             EXPECT_EQ(rig.cache.origin().value(), DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::noSource));
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 1); // the watch timer went with the stop
         }},
        {"without the permission the file decides, and a revoked one replaces the live picture",
         [](Rig& rig) {
             rig.startLive();
             rig.access.granted = false;
             // Nothing is left pending here: with no permission and no file named, the refresh
             // settles within the call and takes the live picture away.
             rig.cache.refresh(false);
             EXPECT_EQ(rig.capturer.calls, 1);
             EXPECT_TRUE(rig.loader.pending.empty()); // nothing names a file
             EXPECT_FALSE(rig.cache.image().value());
             EXPECT_EQ(rig.cache.origin().value(), DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::noSource));
         }},
        {"a revoked permission loads the resolver's file",
         [](Rig& rig) {
             rig.startLive();
             rig.access.granted = false;
             // Any readable file will do: the resolver names it, the fake loader "decodes" it.
             rig.settings.answer = DesktopWallpaperChoice{
                 "feh", std::filesystem::path(VORN_SOURCE_DIR) / "tests/settings/wallpaper/CMakeLists.txt", {}};
             rig.cache.refresh(false);
             ASSERT_EQ(rig.loader.picks.size(), 1u);
             EXPECT_EQ(rig.loader.picks[0].trust, DuziWallpaperTrust::exact);
             rig.loader.finish(solid(90));
             EXPECT_EQ(rig.cache.origin().value(), DuziWallpaperOrigin::file(DuziWallpaperTrust::exact));
             EXPECT_EQ(rig.cache.pickedURL(), rig.settings.answer->file);
             // The stamp is unchanged: the next refreshes load nothing again.
             rig.cache.refresh(false);
             // Neither an event nor a tick loads again while the stamp is the same, so picks stays
             // at 1. Naming another file below changes the stamp and brings the second pick.
             rig.tick();
             EXPECT_EQ(rig.loader.picks.size(), 1u);
             // An undecodable file has no picture.
             rig.settings.answer->file = std::filesystem::path(VORN_SOURCE_DIR) / "tests/settings/wallpaper/WallpaperFixtures.h";
             rig.cache.refresh(false);
             ASSERT_EQ(rig.loader.picks.size(), 2u);
             // A file that was named but gave no picture ends as unreadable, unlike noSource,
             // which means that nothing was named.
             rig.loader.finish(std::nullopt);
             EXPECT_EQ(rig.cache.origin().value(), DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::unreadable));
             EXPECT_FALSE(rig.cache.image().value());
         }},
        {"a hidden window ignores ticks; activation still refreshes",
         [](Rig& rig) {
             rig.startLive();
             rig.windows.visible = false;
             rig.tick();
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 1);
             rig.cache.refresh(false);
             EXPECT_EQ(rig.capturer.calls, 2);
         }},
        {"the desktop's change notice refreshes 0.6 s later",
         [](Rig& rig) {
             rig.startLive();
             rig.cache.desktopChanged();
             // The two steps stop at 0.59 s and 0.61 s, one on each side of the delay, so the
             // check does not hang on rounding at exactly 0.6 s.
             rig.clock.advance(0.59);
             EXPECT_EQ(rig.capturer.calls, 1);
             rig.clock.advance(0.02);
             EXPECT_EQ(rig.capturer.calls, 2);
         }},
        {"one failed capture keeps the live picture, the second reloads, then every 6th tick",
         [](Rig& rig) {
             rig.startLive();
             const auto live = rig.cache.image().value();
             rig.tick();
             rig.capturer.finish(std::nullopt);
             EXPECT_EQ(rig.cache.captureFailures(), 1);
             EXPECT_EQ(rig.cache.image().value(), live);
             EXPECT_EQ(rig.capturer.calls, 2);
             rig.tick();
             rig.capturer.finish(std::nullopt); // the second: a forced reload, which tries a capture first
             EXPECT_EQ(rig.capturer.calls, 4);
             // This failure belongs to the forced reload and is not counted: the next failed tick
             // brings captureFailures to 3, not 4.
             rig.capturer.finish(std::nullopt); // and then the file, which names nothing
             EXPECT_FALSE(rig.cache.image().value());
             rig.tick();
             rig.capturer.finish(std::nullopt); // the third
             EXPECT_EQ(rig.cache.captureFailures(), 3);
             std::vector<int> proceededAt;
             for (int tick = 1; tick <= 18; ++tick) {
                 const int before = rig.capturer.calls;
                 rig.tick();
                 if (rig.capturer.calls != before) {
                     // skippedTicks runs on when a tick is let through instead of starting over,
                     // hence 6, 12, 18 and not 6 three times.
                     proceededAt.push_back(rig.cache.skippedTicks());
                     rig.capturer.finish(std::nullopt);
                 }
             }
             EXPECT_EQ(proceededAt, (std::vector<int>{6, 12, 18}));
             rig.cache.refresh(false); // events are never held back
             EXPECT_TRUE(rig.cache.capturing());
         }},
        {"an unchanged capture is not published",
         [](Rig& rig) {
             rig.startLive(50);
             const int before = rig.published;
             rig.tick();
             // Level 54 against 50 still counts as the same picture, so the comparison allows
             // small differences; 120 is far enough away to be published.
             rig.capturer.finish(solid(54));
             EXPECT_EQ(rig.published, before);
             rig.tick();
             rig.capturer.finish(solid(120));
             EXPECT_EQ(rig.published, before + 1);
             EXPECT_EQ(rig.cache.captureFailures(), 0);
         }},
        {"a named picture is read again only when its name changes or the desktop says so",
         [](Rig& rig) {
             // Set before the first capture, because the name is taken when a read begins.
             rig.capturer.identity = "pixmap-1";
             rig.startLive(50);
             EXPECT_EQ(rig.cache.liveIdentity(), "pixmap-1");
             for (int i = 0; i < 4; ++i) rig.tick();
             EXPECT_EQ(rig.capturer.calls, 1) << "the same picture is not read on ticks";
             // A setter that redraws into the same pixmap still announces it.
             rig.cache.desktopChanged();
             // The name is still pixmap-1, so a tick would have skipped this read; the notice
             // forces it.
             rig.clock.advance(DuziWallpaperCache::kDesktopChangeDelay);
             EXPECT_EQ(rig.capturer.calls, 2);
             rig.capturer.finish(solid(120));
             EXPECT_EQ(rig.cache.image().value()->rgba[0], 120);
             // A new pixmap is read at the next tick, even with no notice.
             rig.capturer.identity = "pixmap-2";
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 3);
             // Named while the read began: a change during the read is seen at the next tick.
             rig.capturer.identity = "pixmap-3";
             // The read began under pixmap-2 and ends while the capturer already says pixmap-3.
             // Keeping the earlier name makes the next tick see a difference and read again;
             // storing the later one could hide the change.
             rig.capturer.finish(solid(130));
             EXPECT_EQ(rig.cache.liveIdentity(), "pixmap-2");
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 4);
             rig.capturer.finish(solid(130));
             // A failed read forgets nothing but is tried again at every tick until one succeeds.
             rig.capturer.identity = "pixmap-4";
             rig.tick();
             rig.capturer.finish(std::nullopt);
             // Back to the name of the last good read. Comparing names alone would skip this tick,
             // but the failed read of pixmap-4 still calls for a retry, so calls goes from 5 to 6.
             // After that succeeds, the next tick reads nothing.
             rig.capturer.identity = "pixmap-3";
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 6);
             rig.capturer.finish(solid(130));
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 6);
             // Without a name every tick reads, as before.
             rig.capturer.identity.reset();
             rig.tick();
             EXPECT_EQ(rig.capturer.calls, 7);
         }},
        {"a result of an older generation is dropped and capturing still cleared",
         [](Rig& rig) {
             rig.startLive(50);
             const auto live = rig.cache.image().value();
             rig.tick();
             EXPECT_TRUE(rig.cache.capturing());
             rig.access.granted = false;
             rig.cache.refresh(false); // a forced reload: a new generation
             // The capture begun by the tick answers only after the reload has replaced its
             // generation. Its picture is dropped, but the answer must still end the capturing
             // state.
             rig.capturer.finish(solid(200));
             EXPECT_FALSE(rig.cache.capturing());
             EXPECT_EQ(rig.cache.image().value(), nullptr); // the reload's answer (nothing named), not the capture
             EXPECT_NE(rig.cache.image().value(), live);
         }},
        {"without a screen there is no picture and no stamp",
         [](Rig& rig) {
             rig.windows.screen.reset();
             // With no screen there is nothing to wait for: start finishes by itself, without any
             // finish from the capturer or the loader.
             rig.cache.start();
             EXPECT_TRUE(rig.cache.finished().value());
             EXPECT_FALSE(rig.cache.stamp());
             EXPECT_EQ(rig.cache.origin().value(), DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::noSource));
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Each scenario gets a new rig, so clock, counters and pending callbacks never carry over.
        // A failed assertion inside a scenario ends only its lambda, and the loop goes on to the
        // next one.
        Rig rig;
        scenario.run(rig);
    }
}

} // namespace
} // namespace vorn
