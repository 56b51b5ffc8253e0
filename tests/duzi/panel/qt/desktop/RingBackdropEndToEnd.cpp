// The ring over a user's desktop (window manager, desktop picture) whatever the compositor does: none,
// one running from the start, one started after the program, one stopped under it. In every case and
// in every design the screen outside the ring's drawn body stays the desktop picture, the body looks as
// it does under a compositor, and glass blurs what lies behind it.
//
// One desktop and two runs of the program serve all four cases: started without a compositor (the
// first case), a compositor started (the second), the program started again under it (the third, whose
// screenshots are the reference), the compositor stopped (the fourth). Each run opens each design's
// ring once. The screenshots are kept under test-artifacts/desktop/ring-backdrop.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TestDesktop.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "DesktopConnection.h" // Xlib last
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

enum class Glass { none, frost, liquid };

struct Design {
    const char* theme;
    Glass glass;
    KeySym key;         // with Control and Alt it opens this design's ring
    int macKey;         // the same key as the configuration stores it
};

// Every design, with the three glass kinds spread over them.
const std::array<Design, 8> kDesigns{{
    {"original", Glass::frost, XK_1, 18},
    {"chrome", Glass::liquid, XK_2, 19},
    {"obsidian", Glass::none, XK_3, 20},
    {"ceramic", Glass::liquid, XK_4, 21},
    {"halo", Glass::frost, XK_5, 23},
    {"console", Glass::none, XK_6, 22},
    {"dial", Glass::frost, XK_7, 26},
    {"solaris", Glass::liquid, XK_8, 28},
}};

enum class Compositor { off, startedAfter, on, stoppedAfter };
const char* nameOf(Compositor c)
{
    switch (c) {
    case Compositor::off: return "off";
    case Compositor::startedAfter: return "started-after";
    case Compositor::on: return "on";
    case Compositor::stoppedAfter: return "stopped-after";
    }
    return "?";
}

// Where each ring opens: the pointer there, so that one of the desktop picture's squares (40 pixels,
// every 160 from (60, 60)), the one at (700, 380), lies under the outer part of the right-hand seat.
constexpr QPoint kCentre{602, 400};
// That square with a margin: the area whose fine detail glass must take away.
const QRect kSeatArea{694, 374, 52, 52};

// A ring of four empty seats in `design`, opened by Control+Alt and its key.
std::string ringJson(const Design& design, int index)
{
    std::string slots;
    for (int s = 0; s < 4; ++s) {
        char id[64];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", index * 10 + s);
        slots += std::string(s ? "," : "") + R"({"id": ")" + id + R"(", "title": "", "kind": "empty"})";
    }
    char id[64];
    std::snprintf(id, sizeof id, "00000000-0000-4000-9000-%012d", index);
    const bool frost = design.glass == Glass::frost, liquid = design.glass == Glass::liquid;
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + design.theme + R"(", "symbol": "circle", "hasShortcut": true, )" +
           R"("keystroke": {"keyCode": )" + std::to_string(design.macKey) + R"(, "modifiers": 786432}, )" +
           R"("layers": [{"slots": [)" + slots + R"(]}], "appearanceOverride": {"theme": ")" + design.theme +
           R"(", "liquidGlass": )" + (frost ? "true" : "false") + R"(, "trueLiquidGlass": )" + (liquid ? "true" : "false") + "}}";
}

std::string settingsJson()
{
    std::string groups;
    for (std::size_t i = 0; i < kDesigns.size(); ++i) groups += std::string(i ? "," : "") + ringJson(kDesigns[i], static_cast<int>(i));
    return R"({"vorn.hasSeenIntroduction": true, "vorn.appRingsDecided": true, "configuration": {"scale": 1.5, "groups": [)" +
           groups + "]}}";
}

struct Shot {
    QImage image;
    QRect window; // the ring's window, from the log's "DUZI SHOWN" line
};

// The window of the last ring the log shows (its "DUZI SHOWN" line); empty when there is none.
QRect lastShownWindow(const std::string& log)
{
    const auto at = log.rfind("DUZI SHOWN");
    if (at == std::string::npos) return {};
    const std::string last = log.substr(at);
    std::smatch match;
    if (!std::regex_search(last, match, std::regex(R"(centre=(\d+),(\d+) frame=(\d+)x(\d+))"))) return {};
    const int cx = std::stoi(match[1]), cy = std::stoi(match[2]), w = std::stoi(match[3]), h = std::stoi(match[4]);
    return QRect(cx - w / 2, cy - w / 2, w, h);
}

// The program started as a person starts it (no arguments: the settings window opens) on the desktop.
RunningVorn::Start plainStart(const std::vector<std::string>& environment)
{
    RunningVorn::Start start{environment, {}, environmentValue(environment, "XDG_STATE_HOME") + "/vorn/output.txt",
                             environmentValue(environment, "XDG_STATE_HOME") + "/vorn/Vorn.log"};
    start.environment.insert(start.environment.end(), {"QT_QPA_PLATFORM=xcb", vornLeakSuppressions(), "ASAN_OPTIONS=detect_leaks=0"});
    return start;
}

// The screen with the pointer at `at`, then `settle` after the first-run ring (Control+Alt+Q) shows
// there; both kept as `name`-before and `name`-ring. None when the ring does not show.
struct ScreensAroundRing {
    QImage before, ring;
};
std::optional<ScreensAroundRing> screensAroundFirstRing(TestDesktop& desktop, const RunningVorn& program, QPoint at,
                                                        std::chrono::seconds settle, const std::string& name)
{
    desktop.x().moveTo(at.x(), at.y());
    std::this_thread::sleep_for(500ms); // anything the pointer lights under it
    ScreensAroundRing screens;
    screens.before = desktop.screenshot();
    desktop.x().client().type({XK_Control_L, XK_Alt_L}, XK_q);
    desktop.x().client().sync();
    if (!program.waitForLogSinceStart("DUZI SHOWN", 30s)) return std::nullopt;
    std::this_thread::sleep_for(settle);
    screens.ring = desktop.screenshot();
    desktop.keep(screens.before, name + "-before");
    desktop.keep(screens.ring, name + "-ring");
    return screens;
}

// Everything the cases look at, made once: the screenshots of each design's ring in each case.
struct Run {
    std::unique_ptr<TestDesktop> desktop;
    std::map<std::pair<Compositor, int>, Shot> shots;
    std::string failure;
    std::string log;
};

class Program {
public:
    Program(TestDesktop& desktop, const std::vector<std::string>& environment)
        : folder_(environmentValue(environment, "XDG_STATE_HOME") + "/vorn"),
          program_(RunningVorn::Start{withProgramVariables(environment), {"--login"}, folder_ / "output.txt", folder_ / "Vorn.log"}),
          desktop_(desktop)
    {
    }
    RunningVorn& running() { return program_; }

    // Opens the design's ring, waits for it to settle, takes the screen and closes it again. On a
    // machine loaded far beyond its cores the sanitizer build's main thread can stall past the
    // watchdog's limit while a ring opens; the watchdog then lets the desktop go and closes the ring, as
    // it must, and such an opening shows nothing of what this test looks at: it is tried again, a few
    // times, and a ring that keeps stalling fails with that reason.
    std::optional<Shot> open(const Design& design, const std::string& name, std::string& why)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::size_t releases = count("watchdog: ");
            auto shot = openOnce(design, name);
            if (!shot) {
                why = "did not open and close";
                return std::nullopt;
            }
            if (count("watchdog: ") == releases) return shot;
            why = "stalled the main thread past the watchdog's limit three times";
        }
        return std::nullopt;
    }

private:
    std::size_t count(const std::string& text)
    {
        const std::string log = program_.logSinceStart();
        std::size_t n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    std::optional<Shot> openOnce(const Design& design, const std::string& name)
    {
        const std::size_t shown = count("DUZI SHOWN"), closed = count("DUZI CLOSED");
        desktop_.x().moveTo(kCentre.x(), kCentre.y());
        desktop_.x().client().type({XK_Control_L, XK_Alt_L}, design.key);
        desktop_.x().client().sync();
        if (!waitFor([&] { return count("DUZI SHOWN") > shown; }, 30s)) return std::nullopt;
        Shot shot;
        shot.window = lastShownWindow(program_.logSinceStart());
        // The arrival, the signature effect (1.7 s at most) and a loaded machine's late frames. On a
        // machine loaded by parallel builds the sanitizer build's first frames can come later still, so
        // a screen that shows nothing of the ring yet is taken again, for a while; a ring that is never
        // drawn still fails the cases.
        std::this_thread::sleep_for(3s);
        shot.image = desktop_.screenshot();
        for (int retry = 0; retry < 20 && !showsSomethingIn(shot.image, shot.window); ++retry) {
            std::this_thread::sleep_for(1s);
            shot.image = desktop_.screenshot();
        }
        desktop_.keep(shot.image, name);
        desktop_.x().client().type({}, XK_Escape);
        desktop_.x().client().sync();
        if (!waitFor([&] { return count("DUZI CLOSED") > closed; }, 30s)) return std::nullopt;
        std::this_thread::sleep_for(500ms); // the fade
        return shot;
    }

    // Whether any pixel of the ring's window differs from the desktop picture.
    bool showsSomethingIn(const QImage& image, const QRect& window) const
    {
        const QImage& picture = desktop_.picture();
        const QRect area = window.intersected(image.rect()).intersected(picture.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != picture.pixel(x, y)) return true;
        return area.isEmpty();
    }

    static std::vector<std::string> withProgramVariables(std::vector<std::string> environment)
    {
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back(vornLeakSuppressions());
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
        return environment;
    }

    std::filesystem::path folder_;
    RunningVorn program_;
    TestDesktop& desktop_;
};

bool openAll(Run& run, Program& program, Compositor compositor)
{
    for (std::size_t i = 0; i < kDesigns.size(); ++i) {
        std::string why;
        auto shot = program.open(kDesigns[i], std::string(nameOf(compositor)) + "-" + kDesigns[i].theme, why);
        if (!shot) {
            run.failure = std::string("the ") + kDesigns[i].theme + " ring " + why + " with the compositor " + nameOf(compositor);
            return false;
        }
        run.shots[{compositor, static_cast<int>(i)}] = std::move(*shot);
    }
    return true;
}

Run& run()
{
    static Run made = [] {
        Run r;
        r.desktop = std::make_unique<TestDesktop>(TestDesktopOptions{.name = "ring-backdrop", .compositor = false});
        if (!r.desktop->ready()) {
            r.failure = "the desktop did not start: " + r.desktop->lastFailure();
            return r;
        }
        TestDesktop& desktop = *r.desktop;
        const auto environment = desktop.environment();
        const std::filesystem::path config = environmentValue(environment, "XDG_CONFIG_HOME") + "/vorn";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(environmentValue(environment, "XDG_STATE_HOME") + "/vorn");
        std::ofstream(config / "defaults.json") << settingsJson();
        {
            Program first(desktop, environment);
            if (!first.running().waitUntilWarm()) {
                r.failure = "the program did not warm its first ring: " + first.running().logSinceStart();
                return r;
            }
            if (!openAll(r, first, Compositor::off)) return r;
            if (!desktop.startCompositor()) {
                r.failure = "the compositor did not start";
                return r;
            }
            std::this_thread::sleep_for(1s);
            if (!openAll(r, first, Compositor::startedAfter)) return r;
            r.log += first.running().logSinceStart();
            first.running().quitCleanly();
        }
        Program second(desktop, environment);
        if (!second.running().waitUntilWarm()) {
            r.failure = "the program did not warm its first ring again: " + second.running().logSinceStart();
            return r;
        }
        if (!openAll(r, second, Compositor::on)) return r;
        if (!desktop.stopCompositor()) {
            r.failure = "the compositor did not stop";
            return r;
        }
        std::this_thread::sleep_for(1s);
        openAll(r, second, Compositor::stoppedAfter);
        r.log += second.running().logSinceStart();
        second.running().quitCleanly();
        return r;
    }();
    return made;
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The ring's drawn body in the reference (under a compositor from the start): every pixel that is not
// the desktop picture, widened by a few pixels for the antialiased rim.
QImage bodyOf(const QImage& reference, const QImage& picture)
{
    QImage body(reference.size(), QImage::Format_Grayscale8);
    body.fill(0);
    QPainter painter(&body);
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            if (channelDistance(reference.pixel(x, y), picture.pixel(x, y)) > 2) painter.fillRect(x - 3, y - 3, 7, 7, Qt::white);
    return body;
}

// The sum of the absolute differences between neighbouring pixels (every channel, both directions).
long fineDetail(const QImage& image, const QRect& area)
{
    long sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (const QRgb q : {x < area.right() ? image.pixel(x + 1, y) : p, y < area.bottom() ? image.pixel(x, y + 1) : p})
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum;
}

class RingBackdrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built: " << vornProgram());
        ASSERT_TRUE(run().failure.empty()) << run().failure << "\n" << run().log;
    }

    // Outside the reference's body the screen is the desktop picture; inside, the same ring.
    void expectLikeTheReference(Compositor compositor)
    {
        const QImage& picture = run().desktop->picture();
        for (std::size_t i = 0; i < kDesigns.size(); ++i) {
            const Shot& reference = run().shots.at({Compositor::on, static_cast<int>(i)});
            const Shot& shot = run().shots.at({compositor, static_cast<int>(i)});
            const std::string theme = kDesigns[i].theme;
            // The solaris planets orbit: two shots never show them at the same moment, so its body is its
            // orbits' disc and its caption. Where the planets stand changes how much of the disc differs
            // from the picture by a fifth between two shots under the same compositor, so it is compared by
            // what the faults change: a ring that is drawn at all, and no more black than the reference.
            const bool moves = theme == "solaris";
            // Chrome's living light runs round its hub's bezel and console's pulse breathes in its hub: the
            // hub (80 pixels about the centre) is compared by its black only, as the planets are.
            const bool hubMoves = theme == "chrome" || theme == "console";
            const auto inHub = [&](int x, int y) {
                return hubMoves && (x - kCentre.x()) * (x - kCentre.x()) + (y - kCentre.y()) * (y - kCentre.y()) <= 80 * 80;
            };
            QImage body = bodyOf(reference.image, picture);
            if (moves) {
                QPainter painter(&body);
                painter.setBrush(Qt::white);
                const QRect window = reference.window;
                painter.drawEllipse(QPoint(window.center().x(), window.top() + window.width() / 2), window.width() / 2,
                                    window.width() / 2);
                painter.fillRect(window.adjusted(0, window.width() - 20, 0, 0), Qt::white);
            }
            int outside = 0, inside = 0, insideOff = 0, drawn = 0, drawnInReference = 0, black = 0, blackInReference = 0;
            QPoint firstOutside(-1, -1);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb p = shot.image.pixel(x, y);
                    if (qGray(body.pixel(x, y)) == 0) {
                        if (channelDistance(p, picture.pixel(x, y)) > 2 && outside++ == 0) firstOutside = {x, y};
                        continue;
                    }
                    ++inside;
                    // Animated lights move on between two rings; glass is read from the screen by another road
                    // without a compositor. A pixel off by more than this is a different picture.
                    if (!inHub(x, y) && channelDistance(p, reference.image.pixel(x, y)) > 40) ++insideOff;
                    if (channelDistance(p, picture.pixel(x, y)) > 2) ++drawn;
                    if (channelDistance(reference.image.pixel(x, y), picture.pixel(x, y)) > 2) ++drawnInReference;
                    if (channelDistance(p, qRgb(0, 0, 0)) <= 8) ++black;
                    if (channelDistance(reference.image.pixel(x, y), qRgb(0, 0, 0)) <= 8) ++blackInReference;
                }
            EXPECT_EQ(outside, 0) << theme << ": pixels outside the ring that are not the desktop picture, the first at "
                                  << firstOutside.x() << "," << firstOutside.y();
            EXPECT_GT(inside, 20000) << theme << ": the reference shows no ring";
            EXPECT_LE(black, blackInReference + inside / 25) << theme << ": the ring lies on black";
            if (moves)
                EXPECT_GT(drawn, drawnInReference / 2) << theme << ": the ring is not drawn as under a compositor";
            else
                EXPECT_LE(insideOff, inside / 25) << theme << ": the ring's body differs from the ring under a compositor";
        }
    }
};

TEST_F(RingBackdrop, UnderACompositorTheRingIsAllThatCoversTheDesktopPicture)
{
    const QImage& picture = run().desktop->picture();
    for (std::size_t i = 0; i < kDesigns.size(); ++i) {
        const Shot& shot = run().shots.at({Compositor::on, static_cast<int>(i)});
        ASSERT_FALSE(shot.window.isEmpty()) << kDesigns[i].theme;
        int outside = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!shot.window.contains(x, y) && channelDistance(shot.image.pixel(x, y), picture.pixel(x, y)) > 2) ++outside;
        EXPECT_EQ(outside, 0) << kDesigns[i].theme << ": the catcher or the ring's window shows beyond the ring";
    }
}

TEST_F(RingBackdrop, WithoutACompositorTheRingLiesOnTheDesktopNotOnBlack)
{
    expectLikeTheReference(Compositor::off);
}

TEST_F(RingBackdrop, ACompositorStartedAfterTheProgramMakesTheNextRingSeeThrough)
{
    expectLikeTheReference(Compositor::startedAfter);
}

TEST_F(RingBackdrop, ACompositorStoppedUnderTheProgramLeavesNoBlackScreen)
{
    expectLikeTheReference(Compositor::stoppedAfter);
}

// Behind glass the desktop picture's squares lose their edges: the fine detail of a seat's middle falls
// to a third of the bare picture's there at most, for frost and liquid, with and without a compositor.
TEST_F(RingBackdrop, GlassBlursWhatLiesBehindIt)
{
    const QImage& picture = run().desktop->picture();
    for (const Compositor compositor : {Compositor::on, Compositor::off})
        for (std::size_t i = 0; i < kDesigns.size(); ++i) {
            const std::string theme = kDesigns[i].theme;
            if (theme != "original" && theme != "ceramic") continue; // the designs whose seat lies over the square
            const QRect area = kSeatArea;
            const long bare = fineDetail(picture, area);
            const long behind = fineDetail(run().shots.at({compositor, static_cast<int>(i)}).image, area);
            EXPECT_LE(behind * 3, bare) << kDesigns[i].theme << " with the compositor " << nameOf(compositor) << ": " << behind
                                        << " against " << bare << " bare";
        }
}

// A first start as a new user makes it (the settings window open with the welcome tour) on a desktop
// without a compositor: five seconds after the ring shows, its seats, hub and caption are drawn over
// what was there, and nothing of it is black.
TEST_F(RingBackdrop, OnAPlainFirstStartTheRingIsDrawnOverTheSettingsWindow)
{
    TestDesktop& desktop = *run().desktop;
    ASSERT_FALSE(desktop.compositorRunning());
    const auto environment = desktop.environment();
    std::filesystem::remove(environmentValue(environment, "XDG_CONFIG_HOME") + "/vorn/defaults.json");
    RunningVorn program(plainStart(environment));
    ASSERT_TRUE(program.waitUntilWarm()) << program.logSinceStart();
    std::this_thread::sleep_for(2s); // the window and the tour's card in place
    const auto screens = screensAroundFirstRing(desktop, program, {640, 400}, 5s, "plain-start");
    ASSERT_TRUE(screens) << program.logSinceStart();
    const QImage &before = screens->before, &shot = screens->ring;
    // The seats' band and the hub: a disc of 150 pixels about the pointer (the ring at its first-run scale).
    int changed = 0, black = 0, disc = 0;
    for (int y = 250; y <= 550; ++y)
        for (int x = 490; x <= 790; ++x) {
            if ((x - 640) * (x - 640) + (y - 400) * (y - 400) > 150 * 150) continue;
            ++disc;
            if (channelDistance(shot.pixel(x, y), before.pixel(x, y)) > 16) ++changed;
            if (channelDistance(shot.pixel(x, y), qRgb(0, 0, 0)) <= 2) ++black;
        }
    // The dark seats lie over the dark settings window, so many of their pixels change little; an empty
    // ring (nothing drawn) changes none, a black disc turns it all black.
    EXPECT_GT(changed, disc / 10) << "the ring's seats and hub are not drawn";
    EXPECT_LT(black, disc / 4) << "the ring lies on black";
    program.quitCleanly();
}

// A new user's first start on a full desktop: a compositor and a tray running, the settings window
// open in the dark scheme the first run writes, the ring opened near the screen's right edge (so it is
// moved in, its window half over the settings window, half over the desktop picture). Within the
// ring's window, away from its disc and caption, the screen stays exactly what it was before.
TEST_F(RingBackdrop, UnderACompositorAFirstStartsRingLeavesTheWindowsBesideItAsTheyWere)
{
    TestDesktop& desktop = *run().desktop;
    ASSERT_TRUE(desktop.startCompositor());
    ASSERT_TRUE(desktop.trayRunning() || desktop.startTray());
    const auto environment = desktop.environment();
    const std::filesystem::path config = environmentValue(environment, "XDG_CONFIG_HOME") + "/vorn";
    std::filesystem::create_directories(config);
    std::ofstream(config / "defaults.json") << R"({"vorn.hasSeenIntroduction": true})";
    {
        RunningVorn program(plainStart(environment));
        ASSERT_TRUE(program.waitUntilWarm()) << program.logSinceStart();
        std::this_thread::sleep_for(2s); // the settings window in place
        const auto screens = screensAroundFirstRing(desktop, program, {1150, 400}, 3s, "first-start-composited");
        ASSERT_TRUE(screens) << program.logSinceStart();
        const QImage &before = screens->before, &shot = screens->ring;
        const QRect shown = lastShownWindow(program.logSinceStart());
        ASSERT_FALSE(shown.isEmpty()) << program.logSinceStart();
        const QPoint centre(shown.left() + shown.width() / 2, shown.top() + shown.width() / 2); // as the log gives it
        const QRect window = shown.intersected(shot.rect());
        // The first run's ring reaches about 155 pixels out, its caption some 220 below the centre.
        const QRect caption(centre.x() - 110, centre.y() + 150, 220, 90);
        int beside = 0, changed = 0, black = 0, ring = 0;
        QPoint firstChanged(-1, -1);
        for (int y = window.top(); y <= window.bottom(); ++y)
            for (int x = window.left(); x <= window.right(); ++x) {
                const int dx = x - centre.x(), dy = y - centre.y();
                if (dx * dx + dy * dy <= 180 * 180) {
                    if (channelDistance(shot.pixel(x, y), before.pixel(x, y)) > 16) ++ring;
                    continue;
                }
                if (caption.contains(x, y)) continue;
                ++beside;
                if (channelDistance(shot.pixel(x, y), before.pixel(x, y)) > 2 && changed++ == 0) firstChanged = {x, y};
                if (channelDistance(shot.pixel(x, y), qRgb(0, 0, 0)) <= 2 && channelDistance(before.pixel(x, y), qRgb(0, 0, 0)) > 2)
                    ++black;
            }
        EXPECT_GT(beside, 100000) << "the ring's window " << window.width() << "x" << window.height() << " lies off the screen";
        EXPECT_GT(ring, 10000) << "the ring is not drawn";
        EXPECT_EQ(changed, 0) << "pixels beside the ring differ from what was there, the first at " << firstChanged.x() << ","
                              << firstChanged.y() << "; " << black << " of them turned black";
        desktop.x().client().type({}, XK_Escape);
        desktop.x().client().sync();
        program.quitCleanly();
    }
    EXPECT_TRUE(desktop.stopCompositor());
}

} // namespace
} // namespace vorn::test
