// The real program on a private X server with empty XDG folders: its first settings window opens
// with the welcome tour, Return and then clicks on Next walk it through the pages with the pointer
// resting on the card's primary button, every step's tile shows its symbol, Escape ends it, a second start shows no tour, and About's "Replay the tour" brings
// it back. Pictures under test-artifacts/tour.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "base/Json.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "tour/qt/DuziWelcomeTourView.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace welcome_tour_end_to_end {
namespace {

using vorn::test::artifactFolder;

class WelcomeTourEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new test::XvfbServer();
        if (!server_->running()) return;
        folder_ = new test::TempFolder();
        for (const char* name : {"config", "state", "data", "runtime"}) std::filesystem::create_directories(folder_->path() / name);
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", (folder_->path() / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder_->path() / "state").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_->path() / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_->path() / "runtime").c_str(), 1);
        static int argc = 1;
        static char name[] = "tour-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
    }

    static Json defaults()
    {
        auto parsed = parseJson(test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json"));
        return parsed ? *parsed : Json::object();
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* WelcomeTourEndToEnd::server_ = nullptr;
test::TempFolder* WelcomeTourEndToEnd::folder_ = nullptr;

struct Running {
    Running()
    {
        DuziBrand::name = "Vorn";
        platform = choosePlatform(PlatformKind::desktop);
        program = std::make_unique<VornProgram>(*platform, logFile, DuziCrashBookkeeping{{}, false}, [] {});
        program->launch(DuziLaunchKind::standard);
    }
    ~Running()
    {
        program->delegate().applicationWillTerminate();
        program.reset();
    }
    DuziSettingsWindowController* current()
    {
        DuziSettingsWindow* window = program->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    }
    QWidget* top() { return current() ? current()->window() : nullptr; }
    bool shown() { return top() && top()->isVisible() && top()->windowHandle() && top()->windowHandle()->isExposed(); }
    DuziWelcomeTourView* tour()
    {
        return top() ? dynamic_cast<DuziWelcomeTourView*>(top()->findChild<QWidget*>("vorn-welcome-tour")) : nullptr;
    }

    std::unique_ptr<ProgramPlatform> platform;
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    std::unique_ptr<VornProgram> program;
};

void save(QWidget* top, const std::string& name)
{
    top->grab().toImage().save(QString::fromStdString((artifactFolder("tour") / (name + ".png")).string()));
}

// The step symbol's ink in its tile: pixels that stand out from the tile's own fill, which is a
// vertical gradient, so each row is compared with the tile's colour a few pixels inside its left edge.
int symbolInk(const QImage& shot, const QRect& tile)
{
    const int inset = tile.width() / 8;
    int ink = 0;
    for (int y = tile.top() + inset; y < tile.bottom() - inset; ++y) {
        const QColor fill = shot.pixelColor(tile.left() + inset / 2 + 2, y);
        for (int x = tile.left() + inset; x < tile.right() - inset; ++x) {
            const QColor c = shot.pixelColor(x, y);
            ink += std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 90;
        }
    }
    return ink;
}

// The cards whose tile holds a plain symbol rather than pointing at a control, kept as pictures.
const std::map<std::string, std::string> tileCards = {
    {"swatchpalette.fill", "e2e-tour-tile-design.png"},       {"computermouse.fill", "e2e-tour-tile-mouse.png"},
    {"number.square.fill", "e2e-tour-tile-keys.png"},         {"lock.shield.fill", "e2e-tour-tile-permissions.png"},
    {"doc.badge.gearshape.fill", "e2e-tour-tile-setup.png"}, {"checkmark.circle.fill", "e2e-tour-tile-all-set.png"},
};

// The pointer rests on the card's primary button.
bool pointerOnNext(DuziWelcomeTourView* tour)
{
    const QRectF next = tour->nextButtonRect();
    const QRect global(tour->mapToGlobal(next.topLeft().toPoint()), next.size().toSize());
    return global.contains(QCursor::pos());
}

TEST_F(WelcomeTourEndToEnd, FirstWindowWalksTheTourAndAboutReplaysIt)
{
    {
        Running run;
        ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
        ASSERT_TRUE(test::pumpUntil([&] { return run.tour() != nullptr; }, 10000)) << "no tour on the first opening";
        EXPECT_EQ(defaults().value("vorn.hasSeenIntroduction", false), true);
        QWidget* top = run.top();
        test::TestClient client(server_->displayName());
        client.focus(static_cast<Window>(top->winId()));
        client.sync();
        test::pumpFor(800);
        ASSERT_NE(run.tour(), nullptr) << "the tour went away by itself; shows: " << run.current()->view().showsWelcomeTour()
                                       << " page " << static_cast<int>(run.current()->view().page());
        DuziWelcomeTour& tour = run.tour()->tour();
        EXPECT_EQ(tour.shownStep(), 0);
        EXPECT_TRUE(test::pumpUntil([&] { return pointerOnNext(run.tour()); }, 10000)) << "the pointer rests on Next";
        save(top, "e2e-tour-step-01");

        DuziSettingsView& view = run.current()->view();
        struct Stop {
            int step;
            DuziSettingsPage page;
            int tab;
            const char* picture;
        };
        const Stop stops[] = {
            {1, DuziSettingsPage::rings, 0, "e2e-tour-step-02-ring"},
            {2, DuziSettingsPage::rings, 1, "e2e-tour-step-03-design"},
            {7, DuziSettingsPage::rings, 6, "e2e-tour-step-08-shortcut"},
            {9, DuziSettingsPage::rings, 8, "e2e-tour-step-10-apps"},
            {11, DuziSettingsPage::motion, 0, "e2e-tour-step-12-effects"},
            {12, DuziSettingsPage::motion, 1, "e2e-tour-step-13-sound"},
            {15, DuziSettingsPage::general, 1, "e2e-tour-step-16-behaviour"},
            {19, DuziSettingsPage::about, 1, "e2e-tour-step-20-about"},
            {20, DuziSettingsPage::about, 1, "e2e-tour-step-21-get-help"},
        };
        // Every step is walked, the first by Return and the rest by a click on Next, as a user does.
        // Each step's tile must show its symbol; the spotlight steps are looked at more closely.
        const int steps = static_cast<int>(tour.steps().size());
        std::vector<std::string> blankTiles;
        for (int step = 0; step < steps; ++step) {
            if (step > 0) {
                const int before = tour.step();
                if (step == 1) {
                    client.type({}, XK_Return);
                } else {
                    const QRectF next = run.tour()->nextButtonRect();
                    const QPoint at = run.tour()->mapToGlobal(next.center().toPoint());
                    XTestFakeMotionEvent(client.display(), 0, at.x(), at.y(), CurrentTime);
                    XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
                    XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
                }
                client.sync();
                // The key or click reaches the window first, then the step is shown.
                ASSERT_TRUE(test::pumpUntil([&] { return tour.step() == before + 1; }, 10000)) << "step " << step;
                ASSERT_TRUE(test::pumpUntil([&] { return !tour.awaiting() && tour.shownStep() == tour.step(); }, 10000));
            }
            test::pumpFor(700); // the symbol's entrance
            const QImage shot = top->grab().toImage();
            const QRect tile = QRect(run.tour()->mapTo(top, run.tour()->tileRect().topLeft().toPoint()),
                                     run.tour()->tileRect().size().toSize());
            const std::string symbol = tour.stepOnShow().symbol;
            if (symbolInk(shot, tile) < tile.width() * tile.height() / 80) {
                blankTiles.push_back(std::to_string(step + 1) + " " + symbol);
                shot.save(QString::fromStdString((artifactFolder("tour") / ("e2e-blank-tile-" + std::to_string(step + 1) + ".png")).string()));
            }
            if (tileCards.count(symbol)) shot.save(QString::fromStdString((artifactFolder("tour") / tileCards.at(symbol)).string()));
            const auto stop = std::find_if(std::begin(stops), std::end(stops), [&](const Stop& s) { return s.step == step; });
            if (stop == std::end(stops)) continue;
            EXPECT_EQ(tour.shownStep(), stop->step);
            EXPECT_EQ(view.page(), stop->page) << stop->picture;
            EXPECT_EQ(view.selectedSubTab(), stop->tab) << stop->picture;
            EXPECT_TRUE(test::pumpUntil([&] { return pointerOnNext(run.tour()); }, 10000)) << stop->picture;
            // Every one of these steps points at a control: the page must have marked it.
            EXPECT_FALSE(run.tour()->holeRects().empty()) << stop->picture << ": no spotlight";
            save(top, stop->picture);
        }
        EXPECT_TRUE(blankTiles.empty()) << "steps whose tile shows no symbol: " << ::testing::PrintToString(blankTiles);
        ASSERT_EQ(tour.shownStep(), steps - 1);

        // The last step has no Skip: Back leads to one that has, where Escape ends the tour.
        const QPoint back = run.tour()->mapToGlobal(run.tour()->backButtonRect().center().toPoint());
        XTestFakeMotionEvent(client.display(), 0, back.x(), back.y(), CurrentTime);
        XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
        client.sync();
        ASSERT_TRUE(test::pumpUntil([&] { return tour.shownStep() == steps - 2 && !tour.awaiting(); }, 10000)) << "Back";
        test::pumpFor(300);
        client.type({}, XK_Escape);
        client.sync();
        ASSERT_TRUE(test::pumpUntil([&] { return run.tour() == nullptr; }, 10000)) << "Escape ends the tour";
        EXPECT_EQ(view.page(), DuziSettingsPage::rings) << "back on the page the tour started from";
    }
    {
        Running again;
        if (!test::pumpUntil([&] { return again.shown(); }, 4000)) {
            again.program->services().settingsWindow.show();
            ASSERT_TRUE(test::pumpUntil([&] { return again.shown(); }, 10000));
        }
        test::pumpFor(1000);
        EXPECT_EQ(again.tour(), nullptr) << "the tour is offered once";

        // About, Help & tour, "Replay the tour".
        DuziSettingsView& view = again.current()->view();
        view.setPage(DuziSettingsPage::about);
        view.storeSubTab(DuziSettingsPage::about, 1);
        test::pumpFor(800);
        QWidget* replay = nullptr;
        for (QWidget* child : again.top()->findChildren<QWidget*>())
            if (child->accessibleName() == "Replay the tour" && child->isVisible()) replay = child;
        ASSERT_NE(replay, nullptr);
        test::TestClient client(server_->displayName());
        const QPoint at = replay->mapToGlobal(QPoint(replay->width() / 2, replay->height() / 2));
        XTestFakeMotionEvent(client.display(), 0, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
        client.sync();
        ASSERT_TRUE(test::pumpUntil([&] { return again.tour() != nullptr; }, 10000)) << "Replay the tour shows it again";
        test::pumpFor(800);
        EXPECT_EQ(again.tour()->tour().shownStep(), 0);
        save(again.top(), "e2e-tour-replayed");
    }
}

} // namespace
} // namespace welcome_tour_end_to_end
} // namespace vorn
