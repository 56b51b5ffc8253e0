// The launch sequence, the quit decision, reopen, the tray commands and the login item.
#include "AppCoreFakes.h"
#include "app/DuziAppDelegate.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "model/json/DuziConfigurationJson.h"
#include "platform/ScreenInfo.h"
#include "platform/fake/FakeLoginItem.h"
#include "updates/DuziLaunchVersion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vorn::test {
namespace {

// One 1920x1080 display at the origin with the pointer inside it, at 5,5. The launch test expects
// exactly these values in its DISPLAYS line, so changing them here changes that text.
class OneScreen final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override
    {
        return {{"one", {0, 0, 1920, 1080}, 1.0, 60, true}};
    }
    std::optional<ScreenPoint> pointer() const override { return ScreenPoint{5, 5}; }
};

class RecordingUpdater final : public DuziUpdaterService {
public:
    explicit RecordingUpdater(CallJournal& journal) : journal_(journal) {}
    // Set by a test to play an update in progress; the quit decision is then expected to let the
    // program end.
    bool installing = false;
    std::function<void()> openAbout;
    void start(std::function<void()> about) override
    {
        openAbout = std::move(about);
        journal_.add("updater.start");
    }
    bool isInstallingUpdate() const override { return installing; }
    void checkForUpdates() override { journal_.add("updater.check"); }
    void revealUpdate() override { journal_.add("updater.reveal"); }

private:
    CallJournal& journal_;
};

class RecordingNotifier final : public DuziUpdateNotifierService {
public:
    explicit RecordingNotifier(CallJournal& journal) : journal_(journal) {}
    // Kept so that a test can play the user opening the notification. It is empty until start()
    // has run, so the launch has to come first.
    std::function<void()> onOpen;
    void start(std::function<void()> open) override
    {
        onOpen = std::move(open);
        journal_.add("notifier.start");
    }
    void askPermission() override { journal_.add("notifier.ask"); }

private:
    CallJournal& journal_;
};

class RecordingStatusItem final : public DuziStatusItemService {
public:
    explicit RecordingStatusItem(CallJournal& journal) : journal_(journal) {}
    // Tests call this to issue a tray command the way the menu would. It is empty until install()
    // has run during the launch.
    std::function<void(DuziStatusMenuCommand)> perform;
    void install(std::function<void(DuziStatusMenuCommand)> p) override
    {
        perform = std::move(p);
        journal_.add("status.install");
    }
    // A fixed screen of 1, which the tray test expects to find again in ringsShown, proving that
    // the tray item's answer is passed on.
    std::optional<int> ringScreen() const override { return 1; }
    void systemWillSleep() override { journal_.add("status.sleep"); }
    void systemDidWake() override { journal_.add("status.wake"); }

private:
    CallJournal& journal_;
};

class RecordingSettingsWindow final : public DuziSettingsWindowService {
public:
    explicit RecordingSettingsWindow(CallJournal& journal) : journal_(journal) {}
    // Follows show() and close(), but tests also set it by hand to play a window that was closed
    // or opened without adding anything to the journal.
    bool open = false;
    void show() override
    {
        open = true;
        journal_.add("settings.show");
    }
    void close() override
    {
        open = false;
        journal_.add("settings.close");
    }
    bool isOpen() const override { return open; }
    void focusSearch() override { journal_.add("settings.focusSearch"); }
    bool inform(const std::string& title, const std::string& message) override
    {
        // A closed window takes no message and says so by returning false, and nothing is
        // recorded. This is the case a login launch meets, where the message is expected on the
        // failure strip instead.
        if (!open) return false;
        // Title and text are joined as "title | message", so one search can check where the title
        // ends.
        informed.push_back(title + " | " + message);
        return true;
    }
    std::vector<std::string> informed;

private:
    CallJournal& journal_;
};

class RecordingWallpaper final : public DuziWallpaperCacheService {
public:
    explicit RecordingWallpaper(CallJournal& journal) : journal_(journal) {}
    void start() override { journal_.add("wallpaper.start"); }
    void stop() override { journal_.add("wallpaper.stop"); }

private:
    CallJournal& journal_;
};

// A delegate over the core fixture's fakes and the ones above, all writing to the same journal.
// The core stands first because the recorders below take its journal, and the delegate stands last
// because it refers to everything before it and must be destroyed first.
struct DelegateFixture {
    ControllerFixture core;
    OneScreen screens;
    RecordingUpdater updater{core.journal};
    RecordingNotifier notifier{core.journal};
    RecordingStatusItem statusItem{core.journal};
    RecordingSettingsWindow settingsWindow{core.journal};
    RecordingWallpaper wallpaper{core.journal};
    FakeLoginItem loginItem;
    // It has to be atomic, since the test reads it while the worker may be raising it, and it
    // stands before `relief` so that it outlives the object whose callback uses it.
    std::atomic<int> reliefs{0}; // the relief runs on a worker thread
    DuziMemoryRelief relief{core.scheduler, [this] { ++reliefs; }};
    // Terminating only counts here. The process goes on, so a test calls applicationWillTerminate
    // itself where a real quit would lead to it.
    int terminations = 0;
    int beeps = 0;
    std::vector<std::optional<int>> ringsShown;
    std::vector<std::string> strip;
    DuziAppDelegate delegate{{
        .defaults = core.defaults,
        .scheduler = core.scheduler,
        .logFile = core.logFile,
        .systemLog = core.systemLog,
        .screens = screens,
        .updater = updater,
        .notifier = notifier,
        .statusItem = statusItem,
        .settingsWindow = settingsWindow,
        .wallpaper = wallpaper,
        .keyboardLock = core.keyboardLock,
        .loginItem = loginItem,
        .memoryRelief = relief,
        .bundle = DuziBundleInfo{"2.0", "7", "/opt/vorn/vorn"},
        .desktopID = "vorn",
        .crashBookkeeping = DuziCrashBookkeeping{{}, false},
        .makeController =
            [this](std::function<void()> openSettings) {
                // Journalled before the controller is built, so calls made by its constructor
                // would already come after this entry.
                core.journal.add("controller.made");
                auto services = core.services();
                // The delegate's callback takes the place of the core fixture's counter, so
                // core.settingsOpened does not count these requests. The controller belongs to the
                // delegate as well: core.controller stays null, and tests reach it through
                // delegate.controller().
                services.openSettings = std::move(openSettings);
                return std::make_unique<DuziController>(services);
            },
        .terminate = [this] { ++terminations; },
        .afterLogSessionStarted = nullptr,
        .beep = [this] { ++beeps; },
        .showMainDuzi = [this](std::optional<int> screen) { ringsShown.push_back(screen); },
        .showFailureStrip = [this](const std::string& message, double) { strip.push_back(message); },
        .purgeIconCaches = [this] { core.journal.add("icons.purge"); },
    }};
};

TEST(AppDelegate, AStandardLaunchRunsTheSequenceInOrderAndOpensSettings)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::standard);
    const CallJournal& j = f.core.journal;
    // The version comes from the bundle information in the fixture, not from the build under test.
    EXPECT_EQ(f.core.defaults.string(DuziLaunchKeys::lastLaunchedVersion), "2.0");
    // The comparisons form a chain in which each step is the right side of one line and the left
    // side of the next, so a step left out of the launch breaks the chain. The 2 is the number of
    // rings a first run starts with.
    EXPECT_LT(j.indexOf("controller.made"), j.indexOf("claims.rebuild 2"));
    EXPECT_LT(j.indexOf("claims.rebuild 2"), j.indexOf("notifier.start"));
    EXPECT_LT(j.indexOf("notifier.start"), j.indexOf("updater.start"));
    EXPECT_LT(j.indexOf("updater.start"), j.indexOf("status.install"));
    EXPECT_LT(j.indexOf("status.install"), j.indexOf("wallpaper.start"));
    EXPECT_LT(j.indexOf("wallpaper.start"), j.indexOf("settings.show"));

    const std::string log = f.core.logText();
    const auto launch = log.find("[info] LAUNCH 2.0 (build 7, release build), bundle vorn, at ");
    const auto displays = log.find("[info] DISPLAYS #0 1920x1080 @0,0 scale 1.0x 60Hz (main,pointer)");
    ASSERT_NE(launch, std::string::npos);
    ASSERT_NE(displays, std::string::npos);
    EXPECT_LT(launch, displays);
    // If "started with" is missing, find gives npos, the largest value, so this line checks the
    // order and not that the text is there.
    EXPECT_LT(displays, log.find("started with"));

    // The warm-up is put off: nothing right after the launch, once when the virtual clock has gone
    // 1 s further. The memory relief follows another half second later, at 1.5 s.
    EXPECT_EQ(j.count("panel.prewarm Vorn"), 0u);
    f.core.scheduler.advance(1.0);
    EXPECT_EQ(j.count("panel.prewarm Vorn"), 1u);
    f.core.scheduler.advance(0.5);
    // The fake scheduler only starts the relief; the worker thread needs real time. The loop looks
    // every 10 ms, up to 500 times, so it gives up after about 5 s and usually ends much sooner.
    for (int i = 0; i < 500 && f.reliefs == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(f.reliefs, 1);
    // The first run's configuration was written 0.3 s after start.
    EXPECT_TRUE(f.core.defaults.contains("configuration"));
}

TEST(AppDelegate, ALoginLaunchStaysInTheTray)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::loginItem);
    EXPECT_EQ(f.core.journal.count("settings.show"), 0u);
    // The desktop picture is started on a standard launch, which opens the settings window, and
    // not here, where the window stays closed.
    EXPECT_EQ(f.core.journal.count("wallpaper.start"), 0u);
    EXPECT_EQ(f.core.journal.count("status.install"), 1u);
    EXPECT_NE(f.delegate.controller(), nullptr);
}

TEST(AppDelegate, UnreadableRingsAreToldOnceWhereTheUserLooksWithNoTourOverThem)
{
    // A standard launch tells it in the settings window it opens; a login launch, whose window stays
    // closed, on the failure strip. Either way once, and the welcome tour is not started over it.
    for (const DuziLaunchKind kind : {DuziLaunchKind::standard, DuziLaunchKind::loginItem}) {
        SCOPED_TRACE(kind == DuziLaunchKind::standard ? "standard" : "login");
        DelegateFixture f;
        // An empty object is a configuration that is stored but cannot be read, which is a
        // different case from no configuration at all, the plain first run at the end of this
        // test.
        ASSERT_TRUE(f.core.defaults.setRawValue("configuration", Json::object()));
        f.delegate.applicationDidFinishLaunching(kind);
        // Two virtual seconds take the launch past its deferred work, so a message or tour that
        // came late would show in the checks below.
        f.core.scheduler.advance(2);
        // The introduction counts as seen although it was not shown; that is how the tour is kept
        // from covering the message.
        EXPECT_TRUE(f.core.defaults.flag(DuziLaunchKeys::hasSeenIntroduction));
        if (kind == DuziLaunchKind::standard) {
            ASSERT_EQ(f.settingsWindow.informed.size(), 1u);
            EXPECT_NE(f.settingsWindow.informed[0].find("Your saved rings could not be read | "), std::string::npos);
            EXPECT_NE(f.settingsWindow.informed[0].find("started afresh"), std::string::npos);
            EXPECT_TRUE(f.strip.empty());
        } else {
            EXPECT_TRUE(f.settingsWindow.informed.empty());
            EXPECT_EQ(f.strip, (std::vector<std::string>{"Saved rings unreadable; a copy was kept, rings started afresh"}));
        }
        // Opening the settings afterwards is the moment a second telling could slip in. The sum
        // stays 1 for both kinds of launch: 1 + 0 after a standard one, 0 + 1 after a login one.
        f.delegate.perform(DuziStatusMenuCommand::settings);
        f.core.scheduler.advance(2);
        EXPECT_EQ(f.settingsWindow.informed.size() + f.strip.size(), 1u);
    }
    // A plain first run has nothing to tell and keeps its tour.
    DelegateFixture fresh;
    fresh.delegate.applicationDidFinishLaunching(DuziLaunchKind::standard);
    fresh.core.scheduler.advance(2);
    EXPECT_TRUE(fresh.settingsWindow.informed.empty());
    // The flag is still unset, so the tour remains due; in the unreadable case above it was set.
    EXPECT_FALSE(fresh.core.defaults.flag(DuziLaunchKeys::hasSeenIntroduction));
}

TEST(AppDelegate, OnlyRealQuitsEndTheProgram)
{
    struct Case {
        const char* what;
        // The first three flags are the reasons that let a quit through. Each one is tried alone,
        // and the first row has none of them and is refused.
        bool quittingForReal;
        bool installing;
        bool fromSystem;
        bool terminates;
    };
    const Case cases[] = {
        {"another request", false, false, false, false},
        {"the tray's Quit", true, false, false, true},
        {"an update installing", false, true, false, true},
        {"a signal or the session ending", false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching(DuziLaunchKind::standard);
        // The tray's Quit is sent through the real command path, so the delegate itself notes that
        // the quit is meant. The terminate callback it leads to only counts.
        if (c.quittingForReal) f.statusItem.perform(DuziStatusMenuCommand::quit);
        f.updater.installing = c.installing;
        EXPECT_EQ(f.delegate.shouldTerminate(DuziQuitRequest{c.fromSystem}), c.terminates);
        // The standard launch opened the window, so it is open before each request. A refused quit
        // closes it, leaving false, and an accepted one leaves it open, giving true: the same
        // value as `terminates` in each row.
        EXPECT_EQ(f.settingsWindow.open, c.terminates); // a refused quit closes the window
    }
}

TEST(AppDelegate, TerminationSavesLetsGoAndThenWritesTheCleanQuit)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::loginItem);
    // The clock is not advanced after this edit, so a save that waits for the scheduler cannot
    // have written it. The 0.9 found in the defaults at the end must come from the quit.
    f.delegate.controller()->editConfiguration([](DuziConfiguration& c) { c.scale = 0.9; });
    f.statusItem.perform(DuziStatusMenuCommand::quit);
    // The command asks for termination once but does not perform it, so the two calls below play
    // the program actually ending.
    EXPECT_EQ(f.terminations, 1);
    f.delegate.applicationWillTerminate();
    f.delegate.applicationWillTerminate(); // once only
    const std::string log = f.core.logText();
    EXPECT_NE(log.find("[info] QUIT clean, memory "), std::string::npos);
    // The first and the last match being at the same place means there is a single line. Two
    // missing matches would be equal too, so this relies on the check above that the line exists.
    EXPECT_EQ(log.find("QUIT clean"), log.rfind("QUIT clean"));
    EXPECT_EQ(f.core.journal.count("claims.unregisterAll"), 1u);
    // Read from the defaults and not from the controller, which would show the edit whether it was
    // saved or not.
    auto stored = fromJson<DuziConfiguration>(f.core.defaults.rawValue("configuration").value_or(Json()));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->scale, 0.9);
}

TEST(AppDelegate, AQuitUnderWayBeforeTheDeferredStartSkipsTheWarmUp)
{
    // A quit signal saves at once; the warm-up due in the same turn of the loop would hold the quit
    // for seconds.
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::standard);
    // The quit comes before the clock has moved, so the warm-up due 1 s after the launch is still
    // waiting. Advancing by 2 s then gives it every chance to run, and it must not.
    f.delegate.applicationWillTerminate();
    f.core.scheduler.advance(2.0);
    EXPECT_EQ(f.core.journal.count("panel.prewarm Vorn"), 0u);
    EXPECT_NE(f.core.logText().find("QUIT clean"), std::string::npos);
}

TEST(AppDelegate, AReopenOpensSettingsUnlessARingIsUp)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::loginItem);
    // The result says whether the settings were opened: true here, with no ring showing, and false
    // below, where a ring is up.
    EXPECT_TRUE(f.delegate.handleReopen());
    EXPECT_TRUE(f.settingsWindow.open);
    // Both states are set by hand: the window has to be closed again first, or the last check
    // could not tell a refused reopen from a window left open.
    f.settingsWindow.open = false;
    f.core.panel.showing = true;
    EXPECT_FALSE(f.delegate.handleReopen());
    EXPECT_FALSE(f.settingsWindow.open);
}

TEST(AppDelegate, ClosingSettingsLetsGoOfItsIconsAndDesktopPictureThenRelievesMemory)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::standard);
    f.core.scheduler.advance(2.0); // past the deferred start and its own relief
    // Waits for the launch's own relief to finish on its worker thread. Taking the count before
    // that could credit it to the closing of the window and spoil the sum below.
    for (int i = 0; i < 500 && f.reliefs == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A plain copy of the count, so it stays put while the atomic one goes on rising.
    const int reliefsBefore = f.reliefs;
    EXPECT_EQ(f.core.journal.count("icons.purge"), 0u);

    f.delegate.settingsWindowClosed();
    const CallJournal& j = f.core.journal;
    EXPECT_EQ(j.count("icons.purge"), 1u);
    EXPECT_EQ(j.count("wallpaper.stop"), 1u);
    EXPECT_LT(j.indexOf("icons.purge"), j.indexOf("wallpaper.stop"));
    // The virtual clock has not moved since the window closed, so the relief cannot have been
    // started yet, however long the worker thread takes.
    EXPECT_EQ(f.reliefs, reliefsBefore); // the relief waits half a second
    f.core.scheduler.advance(0.5);
    for (int i = 0; i < 500 && f.reliefs == reliefsBefore; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Exactly one more: if the count was 1 after the launch, it is 2 here.
    EXPECT_EQ(f.reliefs, reliefsBefore + 1);
}

TEST(AppDelegate, TrayCommands)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::loginItem);
    // The command does three things at once: it opens the window, asks for the About page and
    // starts the check, all before the clock moves.
    f.statusItem.perform(DuziStatusMenuCommand::updates);
    EXPECT_TRUE(f.settingsWindow.open);
    EXPECT_EQ(f.delegate.controller()->requestedSettingsPage.value(), DuziSettingsPage::about);
    // Checked at once, before the About page's own quiet check on appearing could take the updater.
    EXPECT_EQ(f.core.journal.count("updater.check"), 1u);
    f.core.scheduler.advance(1);
    // Still one check a virtual second later, so no delayed second check follows the immediate
    // one.
    EXPECT_EQ(f.core.journal.count("updater.check"), 1u);

    // The lock now refuses to toggle while tapPossible is still true from the fixture, which is
    // the first of the two failure cases below.
    f.core.keyboardLock.toggleResult = false;
    f.statusItem.perform(DuziStatusMenuCommand::zararIruz);
    EXPECT_NE(f.core.logText().find("The keyboard lock could not be taken."), std::string::npos);
    // The keyboard could be had now: a beep, no card. It cannot: the card, no beep.
    EXPECT_EQ(f.beeps, 1);
    EXPECT_EQ(f.core.journal.count("lock.permissionCard"), 0u);
    // Now the keyboard cannot be taken at all. The beep count staying at 1 shows that the card
    // replaces the sound and is not added to it.
    f.core.keyboardLock.tapPossible = false;
    f.statusItem.perform(DuziStatusMenuCommand::zararIruz);
    EXPECT_EQ(f.beeps, 1);
    EXPECT_EQ(f.core.journal.count("lock.permissionCard"), 1u);

    // Opening the notification leads to the updater showing the update, which ties together the
    // two services that were started separately at launch.
    f.notifier.onOpen();
    EXPECT_EQ(f.core.journal.count("updater.reveal"), 1u);

    // The search command opens the window, then its search.
    f.settingsWindow.open = false;
    f.statusItem.perform(DuziStatusMenuCommand::search);
    EXPECT_TRUE(f.settingsWindow.open);
    EXPECT_EQ(f.core.journal.count("settings.focusSearch"), 1u);

    // "Show the ring" opens the first ring on the screen the tray item names; sleep holds the item still.
    f.statusItem.perform(DuziStatusMenuCommand::showDuzi);
    // The 1 is what the recording tray item returns from ringScreen(), and the single entry shows
    // that the command opened one ring.
    EXPECT_EQ(f.ringsShown, std::vector<std::optional<int>>{1});
    f.delegate.systemWillSleep();
    f.delegate.systemDidWake();
    EXPECT_EQ(f.core.journal.count("status.sleep"), 1u);
    EXPECT_EQ(f.core.journal.count("status.wake"), 1u);
}

TEST(AppDelegate, LoginItemSwitchesOnlyWhenNeededAndWordsFailures)
{
    DelegateFixture f;
    // The login item starts switched off, so switching it off again succeeds without a call to the
    // system. An empty result means success; a text is the message for the user.
    EXPECT_EQ(f.delegate.setOpensAtLogin(false), std::nullopt);
    EXPECT_EQ(f.loginItem.unregisterCalls, 0);
    EXPECT_EQ(f.delegate.setOpensAtLogin(true), std::nullopt);
    EXPECT_EQ(f.loginItem.registerCalls, 1);
    // Already on after the call above, so this succeeds too and the register count stays at 1.
    EXPECT_EQ(f.delegate.setOpensAtLogin(true), std::nullopt);
    EXPECT_EQ(f.loginItem.registerCalls, 1);

    // From here on the fake fails with this text. The item is on, so switching it off needs a real
    // change and runs into the failure.
    f.loginItem.failure = "The autostart entry could not be removed (Permission denied).";
    // The user's message puts its own opening before the system's words and keeps them whole. The
    // same failure also goes to the program's log and to the system log, each with a different
    // opening.
    EXPECT_EQ(f.delegate.setOpensAtLogin(false),
              "Linux would not change it: The autostart entry could not be removed (Permission denied).");
    EXPECT_NE(f.core.logText().find("[error] Login item change failed: The autostart entry"), std::string::npos);
    ASSERT_FALSE(f.core.systemLog.written.empty());
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the line begins with these words.
    EXPECT_EQ(f.core.systemLog.written.back().second.rfind("Vorn: could not change the login item: ", 0), 0u);
}

TEST(AppDelegate, SystemObserverLines)
{
    DelegateFixture f;
    f.delegate.applicationDidFinishLaunching(DuziLaunchKind::loginItem);
    // The display line uses the same description as at launch, under a different heading, so the
    // two can be told apart in the log.
    f.delegate.screensChanged();
    f.delegate.systemWillSleep();
    f.delegate.systemDidWake();
    const std::string log = f.core.logText();
    EXPECT_NE(log.find("[info] DISPLAYS CHANGED #0 1920x1080"), std::string::npos);
    EXPECT_NE(log.find("[info] SYSTEM going to sleep"), std::string::npos);
    EXPECT_NE(log.find("[info] SYSTEM woke, memory "), std::string::npos);
    // One recovery for one sleep and wake: neither the launch nor going to sleep adds another.
    EXPECT_EQ(f.core.journal.count("input.recover"), 1u);
    EXPECT_EQ(f.core.journal.count("claims.retry"), 1u); // a shortcut another program held may be free now
}

} // namespace
} // namespace vorn::test
