// Controls of the settings window's ring strip and of the tray card, used as a person uses them on the
// test desktop (openbox, the desktop picture, a compositor and a tray): the pointer is moved and the
// buttons pressed through XTest, so every click goes through the window manager to the program's
// windows. The program runs in this process, so the cases can find where its controls are drawn and
// read what it keeps; what they check is what a person sees and what reaches defaults.json.
//
//   - "Change icon…" in a ring chip's menu, and a double click on a ring chip, open the symbol picker;
//     the symbol picked there becomes the ring's, on its chip and in the saved setup.
//   - Removing one of the user's rings from the strip while an app ring is edited ends that editing,
//     asks about the user's own ring and removes it; the app ring keeps its copy.
//   - The tray card's "Check for Updates…" opens the About page and checks the update feed (served on
//     127.0.0.1 by this test, named by a build stamp beside this test program as an installed folder's
//     is).
//
// The screenshots are kept under test-artifacts/desktop/controls.
#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "TestDesktop.h"
#include "XvfbServer.h"
#include "../../updates/LoopbackServer.h"
#include "../../updates/UpdateSigning.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziPillChip.h"
#include "kit/qt/DuziPromptLayer.h"
#include "menubar/qt/DuziStatusMenuView.h"
#include "menubar/qt/DuziStatusPanel.h"
#include "menubar/qt/DuziTrayStatusItem.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/preview/qt/DuziPreviewCard.h"
#include "settings/preview/qt/DuziRingPageView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"
#include "settings/general/qt/VDTabBarView.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"
#include "updates/DuziAppVersion.h"
#include "updates/DuziUpdater.h"

#include <QApplication>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

// Xlib last: its macros break the headers above.
#include "DesktopConnection.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

// The build this test's program says it is, and the feed's only entry: the same build, so a check
// finds nothing newer and ends "up to date".
constexpr const char* kBuild = "50";

// Whether a saved "id" names `id` (the text's case is the writer's).
bool names(const Json& object, const Uuid& id)
{
    return object.is_object() && object.contains("id") && object["id"].is_string()
        && Uuid::parse(object["id"].get<std::string>()) == id;
}

std::filesystem::path stampFile()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path() / buildStampPath;
}

class ControlsOnTheDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (desktop_) return;
        desktop_ = new TestDesktop({.name = "controls", .compositor = true, .tray = true});
        if (!desktop_->ready()) return;
        // This process is the program on that desktop: its display, bus and folders.
        for (const std::string& entry : desktop_->environment()) {
            const auto equals = entry.find('=');
            if (equals != std::string::npos) ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        config_ = std::filesystem::path(environmentValue(desktop_->environment(), "XDG_CONFIG_HOME")) / "vorn";
        std::filesystem::create_directories(config_);
        // The welcome tour has been seen: these cases use the window's own controls.
        std::ofstream(config_ / "defaults.json") << R"({"vorn.hasSeenIntroduction": true, "vorn.appRingsDecided": true})";

        feed_ = new LoopbackServer();
        key_ = new TestSigningKey();
        const std::string archive = "not fetched";
        feed_->put("/feed.xml", {std::string("<?xml version=\"1.0\"?><feed><item><version>") + kBuild
                                     + "</version><shortVersion>1.2.0</shortVersion><date>2026-12-01T10:00:00Z</date>"
                                       "<enclosure url=\"" + feed_->url("/vorn.tar.gz") + "\" length=\"11\" signature=\""
                                     + key_->sign(archive) + "\"/></item></feed>",
                                 "application/xml"});
        // An installed folder's stamp, beside this program's own folder (bin/…): the updater reads its
        // feed and key from there when the program starts.
        std::filesystem::create_directories(stampFile().parent_path());
        Json stamp = Json::object();
        stamp["installKind"] = "folder";
        stamp["version"] = kBuild;
        stamp["shortVersion"] = "1.2.0";
        stamp["feedAddress"] = feed_->url("/feed.xml");
        stamp["publicKey"] = key_->publicKey();
        stamp["identifier"] = "org.example.vorn";
        std::ofstream(stampFile()) << stamp.dump();

        static int argc = 1;
        static char name[] = "controls-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove(stampFile(), ignored);
    }
    void SetUp() override
    {
        VORN_E2E_REQUIRE(desktop_->ready(), desktop_->lastFailure());
        DuziBrand::name = "Vorn";
        platform_ = choosePlatform(PlatformKind::desktop);
        program_ = std::make_unique<VornProgram>(*platform_, logFile_, DuziCrashBookkeeping{{}, false}, [] {});
        program_->launch(DuziLaunchKind::standard);
        ASSERT_TRUE(pumpUntil([&] { return page() != nullptr; }, 15000)) << "the rings page did not show";
        // The window manager has placed and framed the window; the preview has settled.
        pumpFor(1500);
    }
    void TearDown() override
    {
        if (!program_) return;
        program_->delegate().applicationWillTerminate();
        program_.reset();
        pumpFor(200);
    }

    DuziController& controller() { return *program_->controller(); }
    DuziSettingsWindowController* current()
    {
        DuziSettingsWindow* window = program_->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    }
    QWidget* top() { return current() ? current()->window() : nullptr; }
    // The rings page on screen (a page the window replaced may still wait for its deletion).
    DuziRingPageView* page()
    {
        if (!top() || !top()->isVisible()) return nullptr;
        for (QWidget* widget : top()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<DuziRingPageView*>(widget); found && found->isVisible() && found->card()) return found;
        return nullptr;
    }
    DuziSwitcherStripView* strip() { return page() ? page()->card()->strip() : nullptr; }
    template <class Widget>
    Widget* shown()
    {
        if (!top()) return nullptr;
        for (QWidget* widget : top()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<Widget*>(widget); found && found->isVisible()) return found;
        return nullptr;
    }

    // The pointer moved to a point of a widget and the button pressed there, through the X server.
    static void moveTo(QWidget* widget, QPointF at)
    {
        const QPoint global = widget->mapToGlobal(at.toPoint());
        desktop_->x().moveTo(global.x(), global.y());
        pumpFor(150);
    }
    static void clickAt(QWidget* widget, QPointF at, unsigned button = 1)
    {
        const QPoint global = widget->mapToGlobal(at.toPoint());
        desktop_->clickAt(global, button);
        pumpFor(250);
    }
    static void clickOn(QWidget* widget, unsigned button = 1) { clickAt(widget, QRectF(widget->rect()).center(), button); }
    static void doubleClickOn(QWidget* widget)
    {
        const QPoint global = widget->mapToGlobal(widget->rect().center());
        desktop_->x().moveTo(global.x(), global.y());
        Display* display = desktop_->x().display();
        for (int i = 0; i < 2; ++i) {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XSync(display, False);
            std::this_thread::sleep_for(60ms);
        }
        pumpFor(300);
    }

    // The prompt layer's menu row or dialog button, clicked where it is drawn.
    DuziPromptLayer* promptLayer()
    {
        for (QWidget* widget : top()->findChildren<QWidget*>())
            if (auto* layer = dynamic_cast<DuziPromptLayer*>(widget); layer && layer->isVisible()) return layer;
        return nullptr;
    }
    static QPointF pixelsOf(QPointF content) { return {toPixels(content.x()), toPixels(content.y())}; }
    bool chooseMenuRow(const std::string& title)
    {
        DuziPromptCenter& prompts = current()->prompts();
        if (!pumpUntil([&] { return prompts.menu().value() != nullptr && promptLayer(); }, 3000)) return false;
        pumpFor(400); // the menu fades in
        const auto menu = prompts.menu().value();
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            if (menu->items[i].title == title) {
                DuziPromptLayer* layer = promptLayer();
                clickAt(layer, pixelsOf(layer->menuRowRect(i).center()));
                pumpFor(500);
                return true;
            }
        return false;
    }
    bool clickConfirm()
    {
        DuziPromptLayer* layer = promptLayer();
        if (!layer) return false;
        const auto confirm = layer->confirmButtonRect();
        if (!confirm) return false;
        clickAt(layer, pixelsOf(confirm->center()));
        return true;
    }

    // The symbol picker on screen: the first result of a search is clicked.
    std::string pickSymbol(const std::string& search, const std::string& shotName)
    {
        DuziSymbolSheetView* sheet = nullptr;
        if (!pumpUntil([&] { return (sheet = shown<DuziSymbolSheetView>()) != nullptr; }, 3000)) return {};
        pumpFor(500);
        clickOn(sheet->searchField());
        if (!desktop_->typeText(search)) return {};
        if (!pumpUntil([&] { return !sheet->picker().results().empty() && sheet->picker().query() == search; }, 3000)) return {};
        pumpFor(400);
        desktop_->keep(desktop_->screenshot(), shotName);
        const std::string picked = sheet->picker().results().front();
        clickAt(sheet->grid(), sheet->tileCentre(0));
        return picked;
    }

    std::optional<Json> saved()
    {
        controller().saveNow();
        auto parsed = parseJson(readWhole(config_ / "defaults.json"));
        if (!parsed) return std::nullopt;
        return *parsed;
    }
    std::optional<std::string> savedRingSymbol(const Uuid& ring)
    {
        const auto json = saved();
        if (!json || !json->contains("configuration")) return std::nullopt;
        for (const Json& group : (*json)["configuration"].value("groups", Json::array()))
            if (names(group, ring)) return group.value("symbol", "");
        return std::nullopt;
    }
    std::string chipSymbol(const Uuid& ring)
    {
        for (const DuziStripChip& chip : strip()->chips())
            if (chip.ringID == ring) return chip.symbol;
        return {};
    }
    // The symbol before the rings page's first sub-tab, the selected ring's.
    std::string tabSymbol()
    {
        for (QWidget* widget : top()->findChildren<QWidget*>())
            if (auto* bar = dynamic_cast<VDTabBarView*>(widget); bar && bar->isVisible() && bar->accessibleName() == "Sub-tabs")
                return bar->leadingSymbol().value_or(QString()).toStdString();
        return {};
    }
    std::string ringSymbol(const Uuid& ring)
    {
        for (const DuziGroup& group : controller().configuration.value().groups)
            if (group.id == ring) return group.symbol;
        return {};
    }

    static TestDesktop* desktop_;
    static LoopbackServer* feed_;
    static TestSigningKey* key_;
    static std::filesystem::path config_;
    std::unique_ptr<ProgramPlatform> platform_;
    TempFolder logFolder_;
    DuziLogFile logFile_{logFolder_.path(), "/home/test"};
    std::unique_ptr<VornProgram> program_;
};

TestDesktop* ControlsOnTheDesktop::desktop_ = nullptr;
LoopbackServer* ControlsOnTheDesktop::feed_ = nullptr;
TestSigningKey* ControlsOnTheDesktop::key_ = nullptr;
std::filesystem::path ControlsOnTheDesktop::config_;

TEST_F(ControlsOnTheDesktop, ChangeIconAndADoubleClickOnARingChipGiveTheRingThePickedSymbol)
{
    const Uuid first = controller().configuration.value().groups.front().id;
    DuziPillChip* chip = strip()->ringChip(first);
    ASSERT_NE(chip, nullptr);
    desktop_->keep(desktop_->screenshot(), "strip");

    // The chip's menu, opened with the right button, and its "Change icon…".
    clickOn(chip, 3);
    pumpFor(300);
    desktop_->keep(desktop_->screenshot(), "chip-menu");
    ASSERT_TRUE(chooseMenuRow("Change icon…")) << "no Change icon… in the chip's menu";
    const std::string menuPick = pickSymbol("star", "symbol-picker-from-menu");
    ASSERT_FALSE(menuPick.empty()) << "Change icon… opened no symbol picker";
    EXPECT_TRUE(pumpUntil([&] { return shown<DuziSymbolSheetView>() == nullptr; }, 3000)) << "the picker stayed after a pick";
    EXPECT_TRUE(pumpUntil([&] { return ringSymbol(first) == menuPick; }, 3000)) << ringSymbol(first);
    EXPECT_TRUE(pumpUntil([&] { return strip() && chipSymbol(first) == menuPick; }, 3000)) << chipSymbol(first);
    EXPECT_TRUE(pumpUntil([&] { return tabSymbol() == menuPick; }, 3000)) << tabSymbol();
    EXPECT_EQ(savedRingSymbol(first), menuPick);
    pumpFor(400);
    desktop_->keep(desktop_->screenshot(), "picked-from-menu");

    // A double click on the chip does the same.
    chip = strip()->ringChip(first);
    ASSERT_NE(chip, nullptr);
    doubleClickOn(chip);
    const std::string doublePick = pickSymbol("heart", "symbol-picker-from-double-click");
    ASSERT_FALSE(doublePick.empty()) << "a double click on the chip opened no symbol picker";
    ASSERT_NE(doublePick, menuPick);
    EXPECT_TRUE(pumpUntil([&] { return ringSymbol(first) == doublePick; }, 3000)) << ringSymbol(first);
    EXPECT_TRUE(pumpUntil([&] { return strip() && chipSymbol(first) == doublePick; }, 3000)) << chipSymbol(first);
    EXPECT_TRUE(pumpUntil([&] { return tabSymbol() == doublePick; }, 3000)) << tabSymbol();
    EXPECT_EQ(savedRingSymbol(first), doublePick);
    pumpFor(400);
    desktop_->keep(desktop_->screenshot(), "picked-from-double-click");
}

TEST_F(ControlsOnTheDesktop, RemovingARingWhileAnAppRingIsEditedRemovesTheUsersOwnAndLeavesTheAppRing)
{
    // A second ring of the user's, and an editor's app ring with copies of both, being edited.
    DuziGroup second;
    second.id = Uuid::random();
    second.name = "Reading";
    second.symbol = "book";
    second.layers.push_back(DuziLayer::empty(8));
    controller().editConfiguration([&](DuziConfiguration& configuration) { configuration.groups.push_back(second); });
    DuziAppProfile editor;
    editor.id = Uuid::random();
    editor.name = "Mousepad";
    editor.configuration.groups = controller().configuration.value().groups;
    editor.configuration.groups.back().name = "Reading in Mousepad";
    controller().editAppProfiles([&](DuziAppProfileSet& set) {
        set.isEnabled = true;
        set.profiles.push_back(editor);
        DuziAppAssignment assignment;
        assignment.bundleID = "org.xfce.mousepad";
        assignment.name = "Mousepad";
        assignment.profileID = editor.id;
        set.assignments.push_back(assignment);
    });
    controller().chooseAppDuziForPreview(editor.id, second.id);
    ASSERT_TRUE(pumpUntil([&] { return controller().editingProfileID.value() == editor.id; }, 3000));
    pumpFor(800);
    desktop_->keep(desktop_->screenshot(), "editing-app-ring");

    // The chip's remove badge shows under the pointer; a click on it asks first.
    ASSERT_TRUE(pumpUntil([&] { return strip() && strip()->ringChip(second.id); }, 3000));
    moveTo(strip()->ringChip(second.id), QRectF(strip()->ringChip(second.id)->rect()).center());
    QWidget* badge = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (badge = strip()->removeBadge(second.id)) && badge->isVisible(); }, 3000))
        << "no remove badge under the pointer";
    clickOn(badge);
    DuziPromptCenter& prompts = current()->prompts();
    ASSERT_TRUE(pumpUntil([&] { return prompts.dialog().value() != nullptr && promptLayer(); }, 3000)) << "the badge asked nothing";
    pumpFor(500);
    desktop_->keep(desktop_->screenshot(), "remove-asked");
    EXPECT_FALSE(controller().editingProfileID.value()) << "the app ring is still edited while its ring is asked about";
    const std::string title = prompts.dialog().value()->title;
    EXPECT_NE(title.find("Reading"), std::string::npos) << title;
    EXPECT_EQ(title.find("Mousepad"), std::string::npos) << "the app ring's copy was asked about: " << title;
    ASSERT_TRUE(clickConfirm());

    const auto ownHasIt = [&] {
        const auto& groups = controller().mainConfiguration().groups;
        return std::any_of(groups.begin(), groups.end(), [&](const DuziGroup& g) { return g.id == second.id; });
    };
    ASSERT_TRUE(pumpUntil([&] { return !ownHasIt(); }, 3000)) << "the user's ring was not removed";
    pumpFor(500);
    desktop_->keep(desktop_->screenshot(), "removed");

    // In defaults.json: the user's rings lack it, the app ring still has its own copy.
    const auto json = saved();
    ASSERT_TRUE(json && json->contains("configuration"));
    for (const Json& group : (*json)["configuration"].value("groups", Json::array()))
        EXPECT_FALSE(names(group, second.id)) << "the user's ring is still saved";
    ASSERT_TRUE(json->contains("appProfiles"));
    Json set = (*json)["appProfiles"];
    if (set.is_string()) {
        auto parsed = parseJson(set.get<std::string>());
        ASSERT_TRUE(parsed);
        set = *parsed;
    }
    bool copyKept = false;
    for (const Json& profile : set.value("profiles", Json::array()))
        if (names(profile, editor.id))
            for (const Json& group : profile["configuration"].value("groups", Json::array()))
                copyKept = copyKept || (names(group, second.id) && group.value("name", "") == "Reading in Mousepad");
    EXPECT_TRUE(copyKept) << "the app ring lost its copy: " << set.dump();
}

TEST_F(ControlsOnTheDesktop, CheckForUpdatesInTheTrayCardOpensAboutAndChecksTheFeed)
{
    DuziTrayStatusItem* item = program_->services().statusItem.item();
    ASSERT_NE(item, nullptr) << "no tray item";
    ASSERT_TRUE(pumpUntil([&] { return item->isInstalled() && !item->icon()->geometry().isEmpty(); }, 10000))
        << "the icon never docked in the tray";
    DuziUpdater& updater = program_->services().updates.updater();
    // The About page checks quietly when it appears, at most every two minutes: it is shown once now,
    // so that when it comes again from the tray only the tray's own check can reach the feed.
    ASSERT_TRUE(pumpUntil([&] { return updater.state.value().isSettled(); }, 10000));
    const std::size_t first = feed_->requests("/feed.xml");
    current()->view().setPage(DuziSettingsPage::about);
    ASSERT_TRUE(pumpUntil([&] { return feed_->requests("/feed.xml") > first && updater.state.value().isSettled(); }, 10000))
        << "the About page did not check on appearing";
    current()->view().setPage(DuziSettingsPage::rings);
    ASSERT_TRUE(pumpUntil([&] { return page() != nullptr; }, 5000));
    pumpFor(500);
    const std::size_t before = feed_->requests("/feed.xml");

    const QRect icon = item->icon()->geometry();
    desktop_->clickAt(icon.center());
    DuziStatusMenuView* card = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (card = item->view()) && item->panel() && item->panel()->isVisible(); }, 5000))
        << "a click on the icon dropped no card";
    pumpFor(600);
    desktop_->keep(desktop_->screenshot(), "tray-card");
    const auto row = card->rowRect(DuziStatusMenuModel::Row::updates);
    ASSERT_TRUE(row) << "the card has no Check for Updates… row";
    clickAt(card, row->center());

    // The About page comes, and the feed is asked.
    ASSERT_TRUE(pumpUntil([&] { return current() && current()->view().page() == DuziSettingsPage::about; }, 5000))
        << "the About page did not open";
    EXPECT_TRUE(pumpUntil([&] { return feed_->requests("/feed.xml") > before; }, 10000)) << "the tray's row checked nothing";
    EXPECT_TRUE(pumpUntil([&] {
        return updater.state.value().is(DuziUpdateState::Kind::upToDate);
    }, 10000)) << updater.state.value().text;
    pumpFor(800);
    desktop_->keep(desktop_->screenshot(), "about-after-check");
}

} // namespace
} // namespace vorn::test
