// The rings page in the whole program on its own X server, driven by a second client through XTest:
// a click on a seat selects it and brings the slot card's column, the + chip adds a ring that
// reaches defaults.json, a ring removed through its chip's badge after the confirmation names it
// comes back with Ctrl+Z. Screenshots are kept under test-artifacts/settings.

#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/kit/DuziPromptCenter.h"
#include "settings/kit/qt/DuziPillChip.h"
#include "settings/preview/qt/DuziRingPageView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

// X11 last: its macros clash with Qt's headers.
#include "X11TestSupport.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
namespace {

std::filesystem::path artifacts()
{
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "settings";
    std::filesystem::create_directories(folder);
    return folder;
}

class RingPageEndToEnd : public ::testing::Test {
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
        static char name[] = "ring-page-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    void SetUp() override
    {
        if (!server_->running()) GTEST_SKIP() << "no X server: " << server_->failure();
    }
    static std::size_t storedRings()
    {
        auto parsed = parseJson(test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json"));
        if (!parsed || !parsed->contains("configuration")) return 0;
        return (*parsed)["configuration"].value("groups", Json::array()).size();
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* RingPageEndToEnd::server_ = nullptr;
test::TempFolder* RingPageEndToEnd::folder_ = nullptr;

// The page on screen (a page the window replaced may still wait for its deletion).
DuziRingPageView* shownPage(QWidget* top)
{
    // The page has no meta-object of its own, so it is told apart by its C++ type.
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* page = dynamic_cast<DuziRingPageView*>(widget); page && page->isVisible() && page->card()) return page;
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

TEST_F(RingPageEndToEnd, SeatsRingsAndUndoWorkFromThePageAndReachTheDefaultsFile)
{
    DuziBrand::name = "Vorn";
    auto platform = choosePlatform(PlatformKind::desktop);
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    auto program = std::make_unique<VornProgram>(*platform, logFile, DuziCrashBookkeeping{{}, false}, [] {});
    program->launch(DuziLaunchKind::standard);
    auto current = [&] {
        DuziSettingsWindow* window = program->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    };
    ASSERT_TRUE(test::pumpUntil([&] {
        return current() && current()->window()->isVisible() && shownPage(current()->window());
    }, 8000)) << "the rings page did not show";
    test::pumpFor(600);
    QWidget* top = current()->window();
    DuziRingPageView* page = shownPage(top);
    ASSERT_NE(page, nullptr);
    test::TestClient client(server_->displayName());
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-ring-page.png").string()));

    // A seat: selected, and the slot card's column comes.
    DuziViewWidget* ring = page->card()->ringView();
    ASSERT_NE(ring, nullptr);
    const DuziViewFrame& frame = ring->buildFrame();
    const DuziAccessibleElement* seat = nullptr;
    for (const auto& element : frame.elements)
        if (element.role == DuziAccessibleElement::Role::button && element.label != "Close the ring" && element.action)
            seat = seat ? seat : &element;
    ASSERT_NE(seat, nullptr);
    clickAt(client, ring, QPointF(seat->frame.x + seat->frame.width / 2, seat->frame.y + seat->frame.height / 2));
    ASSERT_TRUE(test::pumpUntil([&] { return current()->view().selectedSlot().has_value(); }, 2000));
    test::pumpFor(300);
    page = shownPage(top);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->layoutShown().cardLeft || page->layoutShown().cardRight);
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-ring-page-slot.png").string()));

    // The + chip: one ring more, selected, in the defaults file.
    DuziController& controller = *program->controller();
    const std::size_t before = controller.configuration.value().groups.size();
    DuziPillChip* add = page->card()->strip()->addChip();
    clickAt(client, add, QRectF(add->rect()).center());
    ASSERT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.size() == before + 1; }, 2000));
    EXPECT_EQ(current()->view().selectedGroupID(), controller.configuration.value().groups.back().id);
    controller.saveNow();
    EXPECT_EQ(storedRings(), before + 1);

    // Its badge: the confirmation names it, Remove takes it away, Ctrl+Z brings it back.
    test::pumpFor(300);
    page = shownPage(top);
    ASSERT_NE(page, nullptr);
    const DuziGroup added = controller.configuration.value().groups.back();
    QWidget* badge = page->card()->strip()->removeBadge(added.id);
    ASSERT_NE(badge, nullptr);
    clickAt(client, badge, QRectF(badge->rect()).center());
    DuziPromptCenter& prompts = current()->prompts();
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 2000));
    EXPECT_NE(prompts.dialog().value()->title.find(added.name), std::string::npos) << prompts.dialog().value()->title;
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-ring-page-remove.png").string()));
    prompts.confirm("");
    ASSERT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.size() == before; }, 2000));
    test::pumpFor(200);
    for (KeySym held : {XK_Control_L, XK_z}) client.key(held, true);
    for (KeySym held : {XK_z, XK_Control_L}) client.key(held, false);
    client.sync();
    EXPECT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.size() == before + 1; }, 2000))
        << "Ctrl+Z brought the ring back";

    program->delegate().applicationWillTerminate();
    program.reset();
}

} // namespace
} // namespace vorn
