// How a ring opens, in the real program in this test process on a private X server: the real
// controller on a defaults file in a temporary folder, the hot keys, the mouse-button tap, the ring
// opener and the ring panel. A second X client clicks the Shortcut and Mouse sub-tabs' controls,
// found by their accessible names, types the shortcut and presses the mouse button through XTest.
// Screenshots are kept under test-artifacts/opening.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "duzi/panel/DuziPanelController.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/general/qt/VDTabBarView.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace ring_opening_end_to_end {
namespace {

constexpr int shortcutTab = 6;
constexpr int mouseTab = 7;

using vorn::test::artifactFolder;

class RingOpeningEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new test::XvfbServer();
        if (!server_->running()) return;
        folder_ = new test::TempFolder();
        for (const char* name : {"config/vorn", "state", "data", "runtime"})
            std::filesystem::create_directories(folder_->path() / name);
        // No welcome tour over the window.
        std::ofstream(folder_->path() / "config" / "vorn" / "defaults.json") << R"({"vorn.hasSeenIntroduction": true})";
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", (folder_->path() / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder_->path() / "state").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_->path() / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_->path() / "runtime").c_str(), 1);
        static int argc = 1;
        static char name[] = "opening-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
    }

    static std::filesystem::path defaultsFile() { return folder_->path() / "config" / "vorn" / "defaults.json"; }
    static Json defaults()
    {
        auto parsed = parseJson(test::readWhole(defaultsFile()));
        return parsed ? *parsed : Json::object();
    }
    // The stored first ring, as the defaults file holds it now.
    static Json firstRing()
    {
        const Json stored = defaults();
        if (!stored.contains("configuration")) return Json::object();
        const Json& groups = stored["configuration"]["groups"];
        return groups.is_array() && !groups.empty() ? groups[0] : Json::object();
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* RingOpeningEndToEnd::server_ = nullptr;
test::TempFolder* RingOpeningEndToEnd::folder_ = nullptr;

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
    std::string logText()
    {
        logFile.flush();
        return test::readWhole(logFile.currentPath());
    }

    std::unique_ptr<ProgramPlatform> platform;
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    std::unique_ptr<VornProgram> program;
};

QWidget* named(QWidget* root, const QString& name)
{
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->accessibleName() == name && child->isVisible()) return child;
    return nullptr;
}

void clickAt(test::TestClient& client, QWidget* widget, QPointF local)
{
    const QPoint global = widget->mapToGlobal(local.toPoint());
    XTestFakeMotionEvent(client.display(), 0, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
    client.sync();
    test::pumpFor(200);
}

void clickNamed(test::TestClient& client, QWidget* top, const QString& name)
{
    QWidget* widget = named(top, name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    clickAt(client, widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
}

void clickTab(test::TestClient& client, QWidget* top, int tab)
{
    test::pumpFor(400);
    auto* bar = dynamic_cast<VDTabBarView*>(named(top, "Sub-tabs"));
    ASSERT_NE(bar, nullptr);
    clickAt(client, bar, bar->tabRect(tab).center() * 1.12);
    test::pumpFor(400);
}

void save(QWidget* top, const std::string& name)
{
    top->grab().toImage().save(QString::fromStdString((artifactFolder("opening") / (name + ".png")).string()));
}

void saveScreen(const std::string& name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((artifactFolder("opening") / (name + ".png")).string()));
}

// Waits for the ring to show, keeps a picture of the screen, then closes it.
bool ringOpens(DuziPanelController& panel, const std::function<void()>& press, const std::function<void()>& release,
               const std::string& picture)
{
    press();
    const bool opened = test::pumpUntil([&] { return panel.isShowingRing(); }, 15000);
    if (opened) {
        test::pumpFor(300);
        if (!picture.empty()) saveScreen(picture);
    }
    release();
    test::pumpFor(300);
    if (panel.isShowingRing()) panel.closeDuzi("test", false, false);
    test::pumpUntil([&] { return !panel.isShowingRing(); });
    test::pumpFor(300);
    return opened;
}

TEST_F(RingOpeningEndToEnd, AShortcutAndAMouseButtonSetOnTheSubTabsOpenTheRing)
{
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    test::TestClient client(server_->displayName());
    auto* panel = dynamic_cast<DuziPanelController*>(&run.program->services().ringPanel());
    ASSERT_NE(panel, nullptr);

    // --- Shortcut sub-tab ---
    clickTab(client, top, shortcutTab);
    ASSERT_EQ(run.current()->view().selectedSubTab(), shortcutTab);
    clickNamed(client, top, "Record Shortcut");
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Press the keys… Shortcut") != nullptr; }, 10000));
    client.type({XK_Control_L, XK_Alt_L}, XK_w);
    client.sync();
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json ring = firstRing();
        return ring.contains("keystroke") && ring["keystroke"].value("keyCode", -1) == 13;
    }, 3000)) << test::readWhole(defaultsFile());
    EXPECT_EQ(firstRing()["keystroke"].value("modifiers", 0), 0xC0000);
    test::pumpFor(300);
    save(top, "e2e-shortcut-card");

    XTestFakeMotionEvent(client.display(), 0, 512, 384, CurrentTime);
    EXPECT_TRUE(ringOpens(
        *panel,
        [&] {
            for (KeySym held : {XK_Control_L, XK_Alt_L, XK_w}) client.key(held, true);
            client.sync();
        },
        [&] {
            for (KeySym held : {XK_w, XK_Alt_L, XK_Control_L}) client.key(held, false);
            client.sync();
        },
        "e2e-ring-from-recorded-shortcut"))
        << run.logText();

    // The same combination on the global row is refused and nothing is written.
    const std::string before = defaults()["configuration"].dump();
    clickNamed(client, top, "Record Global shortcut");
    client.type({XK_Control_L, XK_Alt_L}, XK_w);
    client.sync();
    test::pumpFor(400);
    bool refused = false;
    for (QWidget* child : top->findChildren<QWidget*>())
        if (child->isVisible() && child->accessibleName() == "Press the keys… Global shortcut") refused = true;
    EXPECT_TRUE(refused) << "the refused row goes on recording";
    save(top, "e2e-shortcut-refused");
    client.type({}, XK_Escape);
    test::pumpFor(300);
    EXPECT_EQ(defaults()["configuration"].dump(), before);
    EXPECT_FALSE(firstRing().contains("globalKeystroke"));

    // Click in the activation row.
    QWidget* picker = named(top, "Open with the shortcut");
    ASSERT_NE(picker, nullptr);
    clickAt(client, picker, QPointF(picker->width() * 0.75, picker->height() / 2.0));
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json stored = defaults();
        return stored.contains("configuration") && stored["configuration"].value("activation", "") == "clickToRun";
    }, 3000));

    // --- Mouse sub-tab ---
    clickTab(client, top, mouseTab);
    ASSERT_EQ(run.current()->view().selectedSubTab(), mouseTab);
    clickNamed(client, top, "Set… Mouse button");
    test::pumpFor(300);
    XTestFakeMotionEvent(client.display(), 0, 900, 700, CurrentTime);
    XTestFakeButtonEvent(client.display(), 8, True, CurrentTime);
    XTestFakeButtonEvent(client.display(), 8, False, CurrentTime);
    client.sync();
    ASSERT_TRUE(test::pumpUntil([&] { return firstRing().value("mouseButton", -1) == 3; }, 10000))
        << test::readWhole(defaultsFile()) << run.logText();
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Back button") != nullptr; }, 10000)) << "the chip of the new button";
    test::pumpFor(300);
    save(top, "e2e-mouse-card");

    EXPECT_TRUE(ringOpens(
        *panel,
        [&] {
            XTestFakeMotionEvent(client.display(), 0, 512, 384, CurrentTime);
            XTestFakeButtonEvent(client.display(), 8, True, CurrentTime);
            client.sync();
        },
        [&] {
            XTestFakeButtonEvent(client.display(), 8, False, CurrentTime);
            client.sync();
        },
        "e2e-ring-from-mouse-button"))
        << run.logText();

    clickNamed(client, top, "Clear Back button");
    ASSERT_TRUE(test::pumpUntil([&] { return !firstRing().contains("mouseButton"); }, 10000)) << test::readWhole(defaultsFile());
    EXPECT_TRUE(test::pumpUntil([&] { return named(top, "Back button") == nullptr; }, 10000));
}

} // namespace
} // namespace ring_opening_end_to_end
} // namespace vorn
