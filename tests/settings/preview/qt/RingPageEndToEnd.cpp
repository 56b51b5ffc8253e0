// The rings page in the whole program on its own X server, driven by a second client through XTest:
// the card shows the desktop's own picture, a click on a seat selects it and brings the slot card's
// column, the layer counter's + adds a layer of eight empty seats, the + chip adds a ring that
// reaches defaults.json, a ring removed through its chip's badge after the confirmation names it
// comes back with Ctrl+Z, and "Show the ring" opens it on screen. Screenshots are kept under
// test-artifacts/settings.

#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/kit/DuziPromptCenter.h"
#include "apprings/qt/DuziFillAppRingsSheetView.h"
#include "settings/kit/qt/DuziCountStepper.h"
#include "settings/kit/qt/VDButton.h"
#include "settings/preview/qt/DuziPreviewPill.h"
#include "settings/kit/qt/DuziPillChip.h"
#include "settings/preview/qt/DuziStructureCountsView.h"
#include "settings/root/qt/DuziShowRingButton.h"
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
#include <X11/Xatom.h>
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
        if (server_) return; // one server and one application for every suite of this program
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
        // These cases click the page's own controls: the welcome tour (tested on its own) stays away.
        std::filesystem::create_directories(folder_->path() / "config" / "vorn");
        test::writeWhole(folder_->path() / "config" / "vorn" / "defaults.json", R"({"vorn.hasSeenIntroduction": true})");
        static int argc = 1;
        static char name[] = "ring-page-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        publishWallpaper();
    }
    // A wallpaper setter's plain picture of one known colour on the root window.
    static void publishWallpaper()
    {
        Display* display = XOpenDisplay(server_->displayName().c_str());
        if (!display) return;
        const Window root = DefaultRootWindow(display);
        const Pixmap pixmap = XCreatePixmap(display, root, 640, 400, static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XSetForeground(display, gc, kWallpaper);
        XFillRectangle(display, pixmap, gc, 0, 0, 640, 400);
        XFreeGC(display, gc);
        const unsigned long id = pixmap;
        XChangeProperty(display, root, XInternAtom(display, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        // The pixmap outlives this client, as a wallpaper setter leaves it.
        XSetCloseDownMode(display, RetainPermanent);
        XCloseDisplay(display);
    }
    static constexpr unsigned long kWallpaper = 0x3C8C5A;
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

    // The card shows the desktop's own picture: a corner outside the ring, under no shade.
    DuziPreviewCard* card = page->card();
    ASSERT_TRUE(test::pumpUntil([&] { return card->revealed(); }, 4000));
    test::pumpFor(300);
    const QImage cardImage = card->grab().toImage();
    const QColor corner = cardImage.pixelColor(cardImage.width() / 12, cardImage.height() * 78 / 100);
    // The picture lies under the card's dark veil of 0.28.
    const QColor wallpaper = QColor::fromRgb(static_cast<QRgb>(kWallpaper));
    EXPECT_NEAR(corner.red(), wallpaper.red() * 0.72, 12) << corner.name().toStdString();
    EXPECT_NEAR(corner.green(), wallpaper.green() * 0.72, 12) << corner.name().toStdString();
    EXPECT_NEAR(corner.blue(), wallpaper.blue() * 0.72, 12) << corner.name().toStdString();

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

    // The layer counter's +: the ring gets a further layer of eight empty seats.
    DuziController& controller = *program->controller();
    const Uuid edited = current()->view().selectedDuzi().id;
    const std::size_t layers = current()->view().selectedDuzi().layers.size();
    ASSERT_LT(layers, 3u);
    DuziCountStepper* layerCounter = page->card()->counts()->steppers().front();
    // The plus button is the stepper's right end.
    clickAt(client, layerCounter, QPointF(layerCounter->width() - layerCounter->height() / 2.0, layerCounter->height() / 2.0));
    ASSERT_TRUE(test::pumpUntil([&] {
        for (const DuziGroup& ring : controller.configuration.value().groups)
            if (ring.id == edited) return ring.layers.size() == layers + 1;
        return false;
    }, 2000)) << "the layer counter's + added no layer";
    for (const DuziGroup& ring : controller.configuration.value().groups) {
        if (ring.id != edited) continue;
        EXPECT_EQ(ring.layers.back().slots.size(), 8u);
        EXPECT_TRUE(std::none_of(ring.layers.back().slots.begin(), ring.layers.back().slots.end(),
                                 [](const DuziAction& slot) { return slot.isConfigured(); }));
    }
    test::pumpFor(300);
    page = shownPage(top);
    ASSERT_NE(page, nullptr);
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-ring-page-layer.png").string()));
    EXPECT_EQ(page->card()->counts()->steppers().size(), layers + 2) << "a seat counter for the new layer";
    EXPECT_GT(page->card()->counts()->width(), 0) << "the counters stay on the card";

    // The + chip: one ring more, selected, in the defaults file.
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

    // "Show the ring" opens the edited ring on screen.
    test::pumpFor(300);
    DuziShowRingButton* show = nullptr;
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* button = dynamic_cast<DuziShowRingButton*>(widget); button && button->isVisible()) show = button;
    ASSERT_NE(show, nullptr);
    clickAt(client, show, QRectF(show->rect()).center());
    const auto log = [&] { return test::readWhole(logFolder.path() / "Vorn.log"); };
    EXPECT_TRUE(test::pumpUntil([&] { return log().find("DUZI SHOWN") != std::string::npos; }, 4000)) << log();

    program->delegate().applicationWillTerminate();
    program.reset();
}

// The settings components the rings page hosts, in the running program.
class SettingsComponentsEndToEnd : public RingPageEndToEnd {};

template <class Widget>
Widget* shownWidget(QWidget* top)
{
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<Widget*>(widget); found && found->isVisible()) return found;
    return nullptr;
}

TEST_F(SettingsComponentsEndToEnd, TheFillSheetFromTheRingPageFillsAnAppsCopyOfASecondRing)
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
    DuziController& controller = *program->controller();

    // A second ring of the user's, and a browser whose app ring has only its copy of the first.
    DuziGroup second;
    second.id = Uuid::random();
    second.name = "Browsing";
    second.layers.push_back(DuziLayer::empty(8));
    controller.editConfiguration([&](DuziConfiguration& configuration) { configuration.groups.push_back(second); });
    const DuziGroup first = controller.configuration.value().groups.front();
    DuziAppProfile browser;
    browser.id = Uuid::random();
    browser.name = "Firefox";
    browser.configuration.groups = {first};
    controller.editAppProfiles([&](DuziAppProfileSet& set) {
        set.isEnabled = true;
        set.profiles.push_back(browser);
        DuziAppAssignment assignment;
        assignment.bundleID = "org.mozilla.firefox";
        assignment.name = "Firefox";
        assignment.profileID = browser.id;
        set.assignments.push_back(assignment);
    });
    current()->view().selectGroup(second.id);
    test::pumpFor(600);
    QWidget* top = current()->window();
    DuziRingPageView* page = shownPage(top);
    ASSERT_NE(page, nullptr);
    test::TestClient client(server_->displayName());

    // The offer over the preview, and its button opens the sheet.
    DuziPreviewPill* offer = page->card()->offerPill();
    ASSERT_TRUE(test::pumpUntil([&] { return (offer = shownPage(top)->card()->offerPill()) && offer->isVisible(); }, 2000));
    EXPECT_EQ(offer->content().text, "1 app to fill");
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-fill-offer.png").string()));
    clickAt(client, offer, offer->actionRect().center() + QPointF(1, 0.5));
    DuziFillAppRingsSheetView* sheet = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (sheet = shownWidget<DuziFillAppRingsSheetView>(top)) != nullptr; }, 2000));
    test::pumpFor(400);
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-fill-sheet.png").string()));

    // The footer's button asks first; the confirmation fills the browser's copy of the second ring.
    ASSERT_NE(sheet->fillAllButton(), nullptr);
    clickAt(client, sheet->fillAllButton(), QRectF(sheet->fillAllButton()->rect()).center());
    DuziPromptCenter& prompts = current()->prompts();
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 2000));
    EXPECT_NE(prompts.dialog().value()->title.find("Firefox"), std::string::npos) << prompts.dialog().value()->title;
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-fill-confirm.png").string()));
    prompts.confirm("");
    const auto copyOfSecond = [&]() -> std::optional<DuziGroup> {
        for (const DuziAppProfile& profile : controller.appProfiles.value().profiles)
            if (profile.id == browser.id)
                for (const DuziGroup& ring : profile.configuration.groups)
                    if (ring.id == second.id) return ring;
        return std::nullopt;
    };
    ASSERT_TRUE(test::pumpUntil([&] { return copyOfSecond().has_value(); }, 3000)) << "no copy of the second ring";
    const DuziGroup filled = *copyOfSecond();
    std::size_t buttons = 0;
    for (const DuziLayer& layer : filled.layers)
        for (const DuziAction& slot : layer.slots) buttons += slot.isConfigured() ? 1 : 0;
    EXPECT_GT(buttons, 0u) << "the copy was filled with the browser's commands";
    const auto log = [&] { return test::readWhole(logFolder.path() / "Vorn.log"); };
    EXPECT_TRUE(test::pumpUntil([&] { return log().find("fill: ") != std::string::npos; }, 2000)) << log();
    // The sheet shows the filled app ring: the editor moved to the browser's ring.
    EXPECT_TRUE(test::pumpUntil([&] { return controller.editingProfileID.value() == browser.id; }, 2000));
    test::pumpFor(400);
    top->grab().toImage().save(QString::fromStdString((artifacts() / "e2e-fill-done.png").string()));

    program->delegate().applicationWillTerminate();
    program.reset();
}

} // namespace
} // namespace vorn
