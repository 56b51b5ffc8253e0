// The real program on the test desktop (a window manager, a compositor, a desktop picture), used as a
// person uses it: with its settings window open and nothing moving, or a ring held open and still, it
// costs next to nothing, with no window shown it costs nothing, a seat is chosen by the first click
// right after the settings window was used, a page pill and a design tile answer the first click right
// after a ring closed, and the search button the first click after Escape closed the search. One
// desktop and one program serve the cases.

#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TestDesktop.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

// Xlib last: its macros break the headers above.
#include "DesktopConnection.h"
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
// Every allocation costs several times as much under the sanitizers, and the suite shares a loaded
// machine (these read 0.4-1.5 % there at a load of 40): the bounds keep a redraw loop or a sampler
// that never rests from coming back; the release program is the one measured against a hundredth.
constexpr double kIdleShare = 0.1;
constexpr double kHiddenShare = 0.05;
#else
constexpr double kIdleShare = 0.02;
constexpr double kHiddenShare = 0.005;
#endif

// The share of one core the process used over `span`, from its user and system ticks.
double coreShare(pid_t pid, std::chrono::milliseconds span)
{
    const auto ticks = [pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long long user = 0, system = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) user = std::stoll(field);
            if (i == 15) system = std::stoll(field);
        }
        return user + system;
    };
    const long long before = ticks();
    std::this_thread::sleep_for(span);
    const long long after = ticks();
    return static_cast<double>(after - before) / static_cast<double>(::sysconf(_SC_CLK_TCK)) /
           std::chrono::duration<double>(span).count();
}

// Pixels that differ by more than a trace of noise.
int changedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24) ++changed;
        }
    return changed;
}

int timesFound(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class QuietAndAnswering : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        desktop_ = new TestDesktop({.name = "quiet-and-answering", .compositor = true});
        if (!desktop_->ready()) return;
        std::vector<std::string> environment = desktop_->environment();
        std::string home;
        for (const std::string& entry : environment)
            if (entry.rfind("HOME=", 0) == 0) home = entry.substr(5);
        environment.push_back(vornLeakSuppressions());
        // The welcome tour would stand over the controls these cases click.
        std::filesystem::create_directories(std::filesystem::path(home) / ".config" / "vorn");
        std::ofstream(std::filesystem::path(home) / ".config" / "vorn" / "defaults.json") << R"({"vorn.hasSeenIntroduction": true})";
        program_ = new RunningVorn(RunningVorn::Start{environment, {}, std::filesystem::path(home) / "vorn-output.txt",
                                                      std::filesystem::path(home) / ".local" / "state" / "vorn" / "Vorn.log"});
        if (!program_->waitUntilStarted() || !program_->waitUntilWarm()) return;
        const auto window = desktop_->waitForWindow({.wmClass = "Vorn", .titleContains = "Vorn"}, 60s);
        if (window) settings_ = desktop_->areaOf(*window);
    }

    static void TearDownTestSuite()
    {
        delete program_;
        delete desktop_;
        program_ = nullptr;
        desktop_ = nullptr;
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(desktop_ && desktop_->ready(), "the test desktop did not start");
        VORN_E2E_REQUIRE(program_ && program_->running(), "the program did not start");
        VORN_E2E_REQUIRE(!settings_.isEmpty(), "the settings window did not show");
    }

    static Display* x() { return desktop_->x().display(); }
    static QPoint at(int x, int y) { return settings_.topLeft() + QPoint(x, y); }
    // The page pills of the settings window's bar.
    static QPoint ringPill() { return at(381, 28); }
    static QPoint effectsPill() { return at(449, 28); }
    static QImage header() { return desktop_->screenshot(QRect(at(290, 80), QSize(400, 60))); }
    // The page's header once the window has drawn it and it stands still.
    static QImage stillHeader()
    {
        QImage shown = header();
        waitFor([&] {
            std::this_thread::sleep_for(150ms);
            const QImage now = header();
            const bool still = changedPixels(now, shown) < 50;
            shown = now;
            return still;
        }, 10s);
        return shown;
    }

    static void press(const std::vector<KeySym>& chord)
    {
        for (const KeySym key : chord) XTestFakeKeyEvent(x(), XKeysymToKeycode(x(), key), True, CurrentTime);
        for (auto key = chord.rbegin(); key != chord.rend(); ++key) XTestFakeKeyEvent(x(), XKeysymToKeycode(x(), *key), False, CurrentTime);
        XSync(x(), False);
    }
    static void click(QPoint point) { desktop_->clickAt(point); }
    static bool waitForCount(const std::string& part, int count, std::chrono::milliseconds timeout = 4s)
    {
        return waitFor([&] { return timesFound(program_->logSinceStart(), part) >= count; }, timeout);
    }
    // The shortcut opens the main ring at the pointer; a quick press leaves it up for a click.
    static bool openRingAt(QPoint point)
    {
        const int shown = timesFound(program_->logSinceStart(), "DUZI SHOWN");
        desktop_->x().moveTo(point.x(), point.y());
        press({XK_Control_L, XK_Alt_L, XK_q});
        return waitForCount("DUZI SHOWN", shown + 1, 10s);
    }

    static TestDesktop* desktop_;
    static RunningVorn* program_;
    static QRect settings_;
};

TestDesktop* QuietAndAnswering::desktop_ = nullptr;
RunningVorn* QuietAndAnswering::program_ = nullptr;
QRect QuietAndAnswering::settings_;

TEST_F(QuietAndAnswering, ASeatIsChosenByTheFirstClickRightAfterUsingTheSettingsWindow)
{
    click(ringPill());
    const QImage ringPage = stillHeader();
    desktop_->keep(desktop_->screenshot(), "settings");
    constexpr int kTries = 20;
    int chosen = 0;
    for (int i = 0; i < kTries; ++i) {
        // The settings window used a moment before. The starter ring's seat straight left of the hub
        // sends the overview key, which this desktop leaves alone.
        click(effectsPill());
        click(ringPill());
        waitFor([&] { return changedPixels(header(), ringPage) < 50; }, 3s);
        const QPoint centre(settings_.left() + 150, settings_.top() + 330);
        const QRect ringArea(centre - QPoint(120, 120), QSize(240, 240));
        const QImage withoutRing = desktop_->screenshot(ringArea);
        const std::size_t logBefore = program_->logSinceStart().size();
        ASSERT_TRUE(openRingAt(centre)) << "try " << i;
        // A person clicks once the ring is there to see, after a moment to aim.
        EXPECT_TRUE(waitFor([&] { return changedPixels(desktop_->screenshot(ringArea), withoutRing) > 3000; }, 10s)) << "try " << i;
        std::this_thread::sleep_for(250ms);
        const int ran = timesFound(program_->logSinceStart(), "reason=\"activating a slot\"");
        click(centre - QPoint(105, 0));
        if (waitForCount("reason=\"activating a slot\"", ran + 1)) ++chosen;
        else {
            desktop_->keep(desktop_->screenshot(), "lost-click-" + std::to_string(i));
            ADD_FAILURE() << "try " << i << ": the click did not choose the seat; the log since the shortcut:\n"
                          << program_->logSinceStart().substr(logBefore);
            press({XK_Escape});
        }
        if (i == 0) desktop_->keep(desktop_->screenshot(), "after-choosing");
    }
    EXPECT_EQ(chosen, kTries) << "seats chosen with one click";
}

TEST_F(QuietAndAnswering, APagePillTurnsByTheFirstClickRightAfterARingClosed)
{
    click(ringPill());
    const QImage ringPage = stillHeader();
    click(effectsPill());
    ASSERT_TRUE(waitFor([&] { return changedPixels(header(), ringPage) > 500; }, 5s)) << "the effects page shows";
    const QImage effectsPage = stillHeader();
    constexpr int kTries = 20;
    int turned = 0;
    for (int i = 0; i < kTries; ++i) {
        click(ringPill());
        ASSERT_TRUE(waitFor([&] { return changedPixels(header(), ringPage) < 50; }, 5s)) << "try " << i;
        // The ring opens over the pill, so its window lies over it until it has faded out and gone; the
        // person clicks the pill as soon as the ring is closed.
        ASSERT_TRUE(openRingAt(effectsPill())) << "try " << i;
        std::this_thread::sleep_for(300ms);
        const int closed = timesFound(program_->logSinceStart(), "DUZI CLOSED");
        press({XK_Escape});
        ASSERT_TRUE(waitForCount("DUZI CLOSED", closed + 1)) << "try " << i;
        // A tenth of a second is quicker than a person: the ring is still fading out over the pill.
        std::this_thread::sleep_for(100ms);
        click(effectsPill());
        if (waitFor([&] { return changedPixels(header(), effectsPage) < 50; }, 4s)) ++turned;
        else ADD_FAILURE() << "try " << i << ": the first click after the ring closed did not turn the page";
        if (i == 0) desktop_->keep(desktop_->screenshot(), "pill-after-ring");
    }
    EXPECT_EQ(turned, kTries) << "pages turned with one click right after a ring closed";
}

TEST_F(QuietAndAnswering, ADesignTileIsChosenByTheFirstClickRightAfterARingClosed)
{
    // The Design tab of the ring page; the chosen theme tile wears a white frame.
    click(ringPill());
    stillHeader();
    const QPoint obsidian = at(744, 289);
    const QPoint halo = at(533, 372);
    const auto chosen = [](QPoint tile) {
        // The left half of the tile's top edge, clear of its picture: white when chosen, dark when not.
        const QImage edge = desktop_->screenshot(QRect(tile + QPoint(-30, -24), QSize(16, 2)));
        long sum = 0;
        for (int y = 0; y < edge.height(); ++y)
            for (int x = 0; x < edge.width(); ++x) sum += qGray(edge.pixel(x, y));
        return sum > 180L * edge.width() * edge.height();
    };
    const auto only = [&](QPoint tile, QPoint other) { return chosen(tile) && !chosen(other); };
    // The tab is there once the first run's theme shows as chosen. A freshly started program on a
    // loaded machine may still be laying the page out when the first click on the tab comes, so the
    // tab is clicked again until it shows; this case is about the tiles, not the tab.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        click(at(273, 183));
        shown = waitFor([&] { return chosen(at(533, 289)); }, 5s);
        if (!shown) std::cerr << "the Design tab did not show after click " << attempt + 1 << "\n";
    }
    desktop_->keep(desktop_->screenshot(), "design-tiles");
    ASSERT_TRUE(shown) << "the Design tab shows the original theme as chosen";
    click(obsidian);
    ASSERT_TRUE(waitFor([&] { return only(obsidian, halo); }, 5s)) << "a click on a tile chooses it";
    constexpr int kTries = 20;
    int turned = 0;
    for (int i = 0; i < kTries; ++i) {
        // Each try picks the tile that is not chosen yet, with the ring opened and closed right over it.
        const QPoint tile = i % 2 == 0 ? halo : obsidian;
        const QPoint other = i % 2 == 0 ? obsidian : halo;
        ASSERT_TRUE(openRingAt(tile)) << "try " << i;
        std::this_thread::sleep_for(300ms);
        const int closed = timesFound(program_->logSinceStart(), "DUZI CLOSED");
        press({XK_Escape});
        ASSERT_TRUE(waitForCount("DUZI CLOSED", closed + 1)) << "try " << i;
        std::this_thread::sleep_for(100ms);
        click(tile);
        if (waitFor([&] { return only(tile, other); }, 4s)) ++turned;
        else ADD_FAILURE() << "try " << i << ": the first click after the ring closed did not choose the tile";
        if (i == 0) desktop_->keep(desktop_->screenshot(), "tile-after-ring");
    }
    EXPECT_EQ(turned, kTries) << "designs chosen with one click right after a ring closed";
}

TEST_F(QuietAndAnswering, TheSearchButtonOpensTheSearchByTheFirstClickAfterEscapeClosedIt)
{
    click(ringPill());
    // Right of the preview, where the search panel stands over the page when it is open.
    const QRect panel(at(451, 69), QSize(340, 450));
    const QPoint searchButton = at(660, 28);
    QImage closed = desktop_->screenshot(panel);
    waitFor([&] {
        std::this_thread::sleep_for(150ms);
        const QImage now = desktop_->screenshot(panel);
        const bool still = changedPixels(now, closed) < 50;
        closed = now;
        return still;
    }, 10s);
    const auto open = [&] { return changedPixels(desktop_->screenshot(panel), closed) > 3000; };
    constexpr int kTries = 20;
    int opened = 0;
    for (int i = 0; i < kTries; ++i) {
        click(searchButton);
        ASSERT_TRUE(waitFor(open, 5s)) << "try " << i << ": the search did not open at all";
        std::this_thread::sleep_for(300ms);
        if (i == 0) desktop_->keep(desktop_->screenshot(), "search-open");
        press({XK_Escape});
        ASSERT_TRUE(waitFor([&] { return changedPixels(desktop_->screenshot(panel), closed) < 50; }, 5s))
            << "try " << i << ": Escape did not close the search";
        // A person clicks again as soon as the panel has gone.
        std::this_thread::sleep_for(100ms);
        click(searchButton);
        if (waitFor(open, 4s)) ++opened;
        else ADD_FAILURE() << "try " << i << ": the first click after Escape did not open the search";
        press({XK_Escape});
        waitFor([&] { return changedPixels(desktop_->screenshot(panel), closed) < 50; }, 5s);
    }
    EXPECT_EQ(opened, kTries) << "searches opened with one click after Escape closed the last";
}

TEST_F(QuietAndAnswering, IdleCostsAlmostNothingAndNothingWithNoWindow)
{
    // The settings window on the ring page, its live preview showing, nothing moving.
    click(ringPill());
    std::this_thread::sleep_for(3s);
    const double settingsIdle = coreShare(program_->pid(), 6s);
    RecordProperty("settings_idle_core_share", std::to_string(settingsIdle));
    EXPECT_LE(settingsIdle, kIdleShare) << "the settings window idle on its ring page";

    // A ring held open, the pointer still on a seat.
    const QPoint centre(settings_.left() + 150, settings_.top() + 330);
    ASSERT_TRUE(openRingAt(centre));
    desktop_->x().moveTo(centre.x() - 105, centre.y());
    std::this_thread::sleep_for(2s);
    const double ringIdle = coreShare(program_->pid(), 5s);
    RecordProperty("ring_idle_core_share", std::to_string(ringIdle));
    EXPECT_LE(ringIdle, kIdleShare) << "a ring held open and still";
    press({XK_Escape});

    // The window closed as the window manager closes it: the program stays, drawing nothing.
    Window window = 0;
    if (const auto found = desktop_->waitForWindow({.wmClass = "Vorn", .titleContains = "Vorn"})) window = *found;
    ASSERT_NE(window, 0u);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(x(), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x(), "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x(), window, False, NoEventMask, &close);
    XSync(x(), False);
    std::this_thread::sleep_for(8s);
    ASSERT_TRUE(program_->running());
    const double hidden = coreShare(program_->pid(), 6s);
    RecordProperty("no_window_core_share", std::to_string(hidden));
    EXPECT_LE(hidden, kHiddenShare) << "no window shown";
}

} // namespace
} // namespace vorn::test
