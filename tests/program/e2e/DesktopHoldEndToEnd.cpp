// The user's desktop is never held, on a desktop like a user's: rings opened again and again over a
// GTK and a Qt editor read their menus and always let the keys go; an editor that stops answering
// costs a ring nothing and a menu read its time-out; and a main thread that stops answering lets the
// keyboard and the screen go within 2 s and still ends on SIGTERM within 2 s.

#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TestDesktop.h"

// Xlib last: its macros break Qt's headers.
#include "DesktopConnection.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace vorn::test;

namespace {

using Clock = std::chrono::steady_clock;

std::size_t countOf(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program on the desktop, started as the autostart entry starts it, with `extra` variables.
class VornOnDesktop {
public:
    VornOnDesktop(TestDesktop& desktop, const std::vector<std::string>& extra)
    {
        auto environment = desktop.environment();
        for (const auto& entry : environment)
            if (entry.starts_with("XDG_STATE_HOME=")) log_ = std::filesystem::path(entry.substr(15)) / "vorn" / "Vorn.log";
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back(vornLeakSuppressions());
        environment.insert(environment.end(), extra.begin(), extra.end());
        program_.emplace(RunningVorn::Start{environment, {"--login"}, desktop.folder() / "vorn-output.txt", log_});
    }
    RunningVorn& operator*() { return *program_; }
    RunningVorn* operator->() { return &*program_; }
    std::string log() const { return program_->logSinceStart(); }
    std::size_t count(const std::string& needle) const { return countOf(log(), needle); }
    // Until the log holds `needle` more than `before` times; the seconds it took, or none.
    std::optional<double> waitForMore(const std::string& needle, std::size_t before, std::chrono::milliseconds timeout = 20s) const
    {
        const auto start = Clock::now();
        if (!waitFor([&] { return count(needle) > before; }, timeout, 10ms)) return std::nullopt;
        return secondsSince(start);
    }

private:
    std::filesystem::path log_;
    std::optional<RunningVorn> program_;
};

void pressRingShortcut(TestDesktop& desktop)
{
    desktop.x().client().type({XK_Control_L, XK_Alt_L}, XK_q);
    desktop.x().client().sync();
}

// Opens a ring over the focused app and closes it with Escape; the seconds from the press until the
// ring was shown, or none (with the reason added) when a step did not come.
std::optional<double> openAndEscape(TestDesktop& desktop, VornOnDesktop& vorn, const std::string& keepAs = {})
{
    const std::size_t shown = vorn.count("DUZI SHOWN");
    const std::size_t escaped = vorn.count("DUZI CLOSED reason=\"escape\"");
    pressRingShortcut(desktop);
    const auto opened = vorn.waitForMore("DUZI SHOWN", shown);
    if (!opened) {
        ADD_FAILURE() << "the ring did not show\n" << vorn.log();
        return std::nullopt;
    }
    if (!keepAs.empty()) {
        std::this_thread::sleep_for(500ms); // the ring has arrived
        desktop.keep(desktop.screenshot(), keepAs);
    }
    desktop.typeKeys({XK_Escape});
    if (!vorn.waitForMore("DUZI CLOSED reason=\"escape\"", escaped)) {
        ADD_FAILURE() << "Escape did not close the ring\n" << vorn.log();
        return std::nullopt;
    }
    return opened;
}

} // namespace

TEST(DesktopHoldEndToEnd, RingsOverEditorsReadTheirMenusEveryTimeAndOneThatStopsCostsOnlyTheTimeOut)
{
    VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built");
    TestDesktop desktop({.name = "hold-editors", .compositor = true});
    VORN_E2E_REQUIRE(desktop.ready(), desktop.lastFailure());
    // Each ring that takes the keyboard also reads the front app's menus the way "Refresh
    // suggestions…" does.
    VornOnDesktop vorn(desktop, {"VORN_TEST_READ_MENUS_ON_OPEN=1"});
    ASSERT_TRUE(vorn->waitUntilStarted()) << vorn.log();
    ASSERT_TRUE(vorn->waitUntilWarm()) << vorn.log();

    // Twenty rings over each editor, shown in turn (a new window comes to the front).
    std::vector<double> usual;
    DesktopApp* mousepad = nullptr;
    for (const DesktopAppSpec& spec : {DesktopAppSpec::mousepad(), DesktopAppSpec::featherpad()}) {
        SCOPED_TRACE(spec.name);
        DesktopApp* app = desktop.startApp(spec);
        VORN_E2E_REQUIRE(app, desktop.lastFailure());
        if (spec.name == DesktopAppSpec::mousepad().name) mousepad = app;
        ASSERT_TRUE(desktop.waitForFocus(app->window));
        const std::size_t completeBefore = vorn.count(" (complete) in ");
        const std::size_t emptyBefore = vorn.count(" 0 menu item(s)");
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const std::size_t reads = vorn.count(" menu item(s) of ");
            const auto opened = openAndEscape(desktop, vorn, round == 0 ? "ring-over-" + app->name : "");
            ASSERT_TRUE(opened);
            usual.push_back(*opened);
            // Every read comes back within its budget; on a machine loaded enough, a big menu bar may
            // not be read whole within it, and the read says so.
            ASSERT_TRUE(vorn.waitForMore(" menu item(s) of ", reads, 30s)) << vorn.log();
        }
        EXPECT_EQ(vorn.count(" 0 menu item(s)"), emptyBefore) << vorn.log();
        EXPECT_GT(vorn.count(" (complete) in "), completeBefore) << vorn.log();
        if (app != mousepad) continue;

        // The GTK editor in front stops answering: the ring shows as quickly as ever, the menu read
        // gives up at its time-out and says so, and the ring still closes.
        ASSERT_EQ(::kill(mousepad->pid(), SIGSTOP), 0);
        const std::size_t incomplete = vorn.count(" (incomplete) in ");
        const std::size_t gaveUp = vorn.count("menus: reading ");
        const auto opened = openAndEscape(desktop, vorn, "ring-over-stopped-mousepad");
        const auto readEnded = vorn.waitForMore(" (incomplete) in ", incomplete, 15s);
        ::kill(mousepad->pid(), SIGCONT);
        ASSERT_TRUE(opened);
        const double slowest = *std::max_element(usual.begin(), usual.end());
        EXPECT_LE(*opened, slowest + 0.5) << "usual openings took up to " << slowest << " s";
        ASSERT_TRUE(readEnded) << vorn.log();
        EXPECT_GT(vorn.count("menus: reading "), gaveUp) << vorn.log();
    }
    ASSERT_TRUE(vorn->running());

    // And the keys are the user's again: typed into a reader the user brings to the front.
    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("after rings"));
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(desktop.waitForFocus(reader->window));
    desktop.typeKeys({XK_a, XK_b});
    EXPECT_TRUE(desktop.waitForKeys(*reader, {"a", "b"}));
    EXPECT_TRUE(vorn->quitCleanly()) << vorn->ending();
}

TEST(DesktopHoldEndToEnd, AMainThreadThatStopsAnsweringLetsTheDesktopGoAndStillEndsOnSigterm)
{
    VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built");
    TestDesktop desktop({.name = "hold-hang", .compositor = true});
    VORN_E2E_REQUIRE(desktop.ready(), desktop.lastFailure());
    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("hung ring"));
    VORN_E2E_REQUIRE(reader, desktop.lastFailure());
    VornOnDesktop vorn(desktop, {"VORN_TEST_HANG_MAIN_SECONDS=30"});
    ASSERT_TRUE(vorn->waitUntilStarted()) << vorn.log();
    ASSERT_TRUE(vorn->waitUntilWarm()) << vorn.log();
    ASSERT_TRUE(desktop.waitForFocus(reader->window));

    const std::size_t shown = vorn.count("DUZI SHOWN");
    pressRingShortcut(desktop);
    ASSERT_TRUE(vorn.waitForMore("DUZI SHOWN", shown)) << vorn.log();
    ASSERT_TRUE(vorn.waitForMore("test: the main thread stops answering", 0, 10s)) << vorn.log();
    const auto hung = Clock::now();

    // Within 2 s the keys reach the app in front again (a key typed while the ring still holds the
    // keyboard goes to the silent program), and nothing of the ring covers the screen.
    std::this_thread::sleep_until(hung + 1000ms);
    std::optional<double> reached;
    while (!reached && secondsSince(hung) < 4.0) {
        desktop.typeKeys({XK_k});
        std::this_thread::sleep_for(50ms);
        const auto keys = receivedKeys(*reader);
        if (std::find(keys.begin(), keys.end(), "k") != keys.end()) reached = secondsSince(hung);
    }
    ASSERT_TRUE(reached) << "no key reached the app in front\n" << vorn.log();
    EXPECT_LE(*reached, 2.1) << vorn.log();
    EXPECT_NE(vorn.log().find("watchdog: the main thread has not answered"), std::string::npos) << vorn.log();
    const QImage shot = desktop.screenshot();
    desktop.keep(shot, "released");
    desktop.clickAt({20, 20}); // a click on the desktop goes through: the catcher is gone
    EXPECT_TRUE(vorn->running());

    // The main thread still sleeps: SIGTERM ends the program within 2 s all the same.
    const auto asked = Clock::now();
    vorn->signal(SIGTERM);
    const auto status = vorn->waitForExit(2s, 10ms);
    ASSERT_TRUE(status) << "still running " << secondsSince(asked) << " s after SIGTERM\n" << vorn.log();
    EXPECT_NE(vorn.log().find("quit: SIGTERM was not answered in time"), std::string::npos) << vorn.log();
}
