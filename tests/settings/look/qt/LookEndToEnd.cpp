// A ring's look changed in the real program, in this test process, on a private X server: the real
// controller on a defaults file in a temporary folder, the hot keys, the ring opener and the ring
// panel. A second X client clicks the look sub-tabs' controls, found by their accessible names, and
// types a colour code; the defaults file follows each step and the ring opened from its shortcut
// shows the new look. Screenshots are kept under test-artifacts/look.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "duzi/panel/DuziPanelController.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/colour/qt/DuziColourCode.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/colour/qt/DuziHoverColourControl.h"
#include "settings/general/qt/VDTabBarView.h"
#include "settings/preview/qt/DuziPreviewCard.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/VDFineTune.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace look_end_to_end {
namespace {

using vorn::test::artifactFolder;

class LookEndToEnd : public ::testing::Test {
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
        static char name[] = "look-e2e";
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
    // The tour has been seen, so the settings window opens on its pages and not on the tour.
    static void markIntroductionSeen()
    {
        Json stored = defaults();
        stored["vorn.hasSeenIntroduction"] = true;
        std::filesystem::create_directories(defaultsFile().parent_path());
        test::writeWhole(defaultsFile(), stored.dump());
    }
    // The first ring's own look as stored, or null.
    static Json storedOverride()
    {
        const Json stored = defaults();
        if (!stored.contains("configuration")) return Json();
        const Json& groups = stored["configuration"]["groups"];
        if (!groups.is_array() || groups.empty() || !groups[0].contains("appearanceOverride")) return Json();
        return groups[0]["appearanceOverride"];
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* LookEndToEnd::server_ = nullptr;
test::TempFolder* LookEndToEnd::folder_ = nullptr;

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
    DuziSettingsWindow* window() { return program->services().settingsWindow.window(); }
    DuziSettingsWindowController* current() { return window() ? window()->current() : nullptr; }
    QWidget* top() { return current() ? current()->window() : nullptr; }
    bool shown() { return top() && top()->isVisible() && top()->windowHandle() && top()->windowHandle()->isExposed(); }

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
    test::pumpFor(150);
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
    top->grab().toImage().save(QString::fromStdString((artifactFolder("look") / (name + ".png")).string()));
}

// The ring from its shortcut, photographed from the screen, then closed again.
QImage ringFromShortcut(Running& run, test::TestClient& client, const std::string& name)
{
    XTestFakeMotionEvent(client.display(), 0, 512, 384, CurrentTime);
    for (KeySym held : {XK_Control_L, XK_Alt_L, XK_q}) client.key(held, true);
    client.sync();
    auto* panel = dynamic_cast<DuziPanelController*>(&run.program->services().ringPanel());
    EXPECT_NE(panel, nullptr);
    if (!panel) return {};
    EXPECT_TRUE(test::pumpUntil([&] { return panel->isShowingRing(); }, 15000));
    test::pumpFor(600);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, 512 - 200, 384 - 200, 400, 400).toImage();
    shot.save(QString::fromStdString((artifactFolder("look") / (name + ".png")).string()));
    for (KeySym held : {XK_q, XK_Alt_L, XK_Control_L}) client.key(held, false);
    client.sync();
    test::pumpFor(300);
    if (panel->isShowingRing()) panel->closeDuzi("test", false, false);
    EXPECT_TRUE(test::pumpUntil([&] { return !panel->isShowingRing(); }));
    test::pumpFor(300);
    return shot;
}

TEST_F(LookEndToEnd, DesignMaterialLightAndMotionReachTheDefaultsFileAndTheRing)
{
    markIntroductionSeen();
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    test::TestClient client(server_->displayName());
    const QImage before = ringFromShortcut(run, client, "e2e-ring-before");

    // Design: the Chrome card. The ring gets a look of its own; the global look stays.
    clickTab(client, top, 1);
    ASSERT_EQ(run.current()->view().selectedSubTab(), 1);
    clickNamed(client, top, "Chrome");
    save(top, "e2e-look-design");
    ASSERT_TRUE(test::pumpUntil([&] { return storedOverride().is_object() && storedOverride().value("theme", "") == "chrome"; }, 10000))
        << test::readWhole(defaultsFile());
    EXPECT_EQ(defaults()["configuration"]["appearance"].value("theme", "original"), "original");

    // Material: Opacity moved towards its low end.
    clickTab(client, top, 2);
    QWidget* opacity = nullptr;
    for (QWidget* child : top->findChildren<QWidget*>())
        if (dynamic_cast<DuziSliderTrack*>(child) && child->accessibleName() == "Opacity" && child->isVisible()) opacity = child;
    ASSERT_NE(opacity, nullptr);
    clickAt(client, opacity, QPointF(opacity->width() * 0.2, opacity->height() / 2.0));
    save(top, "e2e-look-material");
    ASSERT_TRUE(test::pumpUntil([&] { return storedOverride().value("opacity", 1.0) < 0.9; }, 10000)) << test::readWhole(defaultsFile());

    // Hover: "ff8800" typed into the light colour's code field.
    clickTab(client, top, 4);
    clickNamed(client, top, "Light colour");
    DuziHoverColourControl* control = nullptr;
    for (QWidget* child : top->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<DuziHoverColourControl*>(child); found && found->isVisible()) control = found;
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return control->popover() && control->popover()->isVisible(); }, 10000));
    QLineEdit* field = control->popover()->code()->field();
    clickAt(client, field, QPointF(field->width() / 2.0, field->height() / 2.0));
    client.type({XK_Control_L}, XK_a);
    // A code without its "#" is a code too; Return writes it back in upper case.
    for (KeySym key : {XK_f, XK_f, XK_8, XK_8, XK_0, XK_0}) client.type({}, key);
    client.type({}, XK_Return);
    test::pumpFor(300);
    save(top, "e2e-look-hover");
    ASSERT_TRUE(test::pumpUntil([&] { return storedOverride().value("glowCustom", "") == "#FF8800"; }, 10000))
        << test::readWhole(defaultsFile());
    EXPECT_EQ(storedOverride().value("glowColour", ""), "custom");
    control->popover()->close();
    test::pumpFor(200);

    // Effects: Animation off.
    clickNamed(client, top, "Effects");
    test::pumpFor(400);
    clickNamed(client, top, "Animation");
    save(top, "e2e-effects-motion-off");
    ASSERT_TRUE(test::pumpUntil([&] { return !defaults()["configuration"]["motion"].value("enabled", true); }, 10000))
        << test::readWhole(defaultsFile());

    const QImage after = ringFromShortcut(run, client, "e2e-ring-after");
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(before, after);
}

// The Layout sub-tab's "Fine-tune" clicked in the real program: the group opens onto its rows with its
// motion, the page makes room (the Reset button moves down) and a second click gives the room back.
TEST_F(LookEndToEnd, FineTuneOpensOntoItsRowsAndThePageMakesRoom)
{
    markIntroductionSeen();
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    test::TestClient client(server_->displayName());
    clickTab(client, top, 3);
    VDFineTune* group = nullptr;
    for (QWidget* child : top->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<VDFineTune*>(child); found && found->isVisible()) group = found;
    ASSERT_NE(group, nullptr);
    QWidget* reset = named(top, "Reset ring appearance");
    ASSERT_NE(reset, nullptr);
    const int resetClosed = reset->mapTo(top, QPoint(0, 0)).y();
    clickAt(client, group, QPointF(group->width() / 2.0, 27 * 1.12));
    ASSERT_TRUE(test::pumpUntil([&] { return group->isOpen() && !group->moving(); }, 5000));
    test::pumpFor(200);
    save(top, "e2e-look-layout-fine-tune-open");
    ASSERT_NE(group->content(), nullptr);
    QWidget* middle = named(top, "Middle size");
    ASSERT_NE(middle, nullptr) << "the group's last row is on screen";
    const int middleBottom = middle->mapTo(top, QPoint(0, middle->height())).y();
    EXPECT_LE(middleBottom, reset->mapTo(top, QPoint(0, 0)).y()) << "the rows stand above the button";
    EXPECT_GT(reset->mapTo(top, QPoint(0, 0)).y(), resetClosed) << "the button moved down to make room";
    clickAt(client, group, QPointF(group->width() / 2.0, 27 * 1.12));
    ASSERT_TRUE(test::pumpUntil([&] { return !group->isOpen() && !group->moving(); }, 5000));
    test::pumpFor(200);
    EXPECT_EQ(group->content(), nullptr);
    EXPECT_EQ(reset->mapTo(top, QPoint(0, 0)).y(), resetClosed) << "closing gives the room back";
}

// The preview card on screen, and how many of its pixels differ from its own background (the colour
// at its middle's left edge): the ring drawn, or nothing.
int previewInk(QWidget* top, const std::string& name)
{
    DuziPreviewCard* card = nullptr;
    for (QWidget* child : top->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<DuziPreviewCard*>(child); found && found->isVisible()) card = found;
    if (!card) return -1;
    const QImage image = card->grab().toImage();
    image.save(QString::fromStdString((artifactFolder("look") / (name + ".png")).string()));
    const QRgb ground = image.pixel(4, image.height() / 2);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)), std::abs(qBlue(p) - qBlue(ground))}) > 40)
                ++ink;
        }
    return ink;
}

// The Animation sub-tab clicked in the real program shows the ring in its preview once the opening it
// plays on arrival has run: on a fresh start, after another sub-tab, and after another page.
TEST_F(LookEndToEnd, TheAnimationPreviewShowsTheRingOnArrival)
{
    markIntroductionSeen();
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    test::TestClient client(server_->displayName());
    const int onMain = previewInk(top, "e2e-preview-main");
    ASSERT_GT(onMain, 500) << "the Main sub-tab's preview shows no ring";

    const auto arrive = [&](const std::string& name) {
        clickTab(client, top, 5);
        EXPECT_EQ(run.current()->view().selectedSubTab(), 5);
        test::pumpFor(2500); // the replay's delay and the design's whole opening
        return previewInk(top, name);
    };
    EXPECT_GT(arrive("e2e-preview-animation-fresh"), onMain / 3) << "fresh start";
    clickTab(client, top, 2);
    EXPECT_GT(arrive("e2e-preview-animation-after-material"), onMain / 3) << "after the Material sub-tab";
    clickNamed(client, top, "Effects");
    test::pumpFor(600);
    clickNamed(client, top, QString::fromStdString(DuziBrand::name));
    test::pumpFor(600);
    EXPECT_GT(arrive("e2e-preview-animation-after-effects"), onMain / 3) << "after the Effects page";
}

} // namespace
} // namespace look_end_to_end
} // namespace vorn
