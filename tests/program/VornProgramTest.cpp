// The whole program built over the in-memory platform, inside the test program: no display server,
// no files of the user, a virtual clock. One ring is driven from its shortcut to a chosen slot.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "duzi/panel/DuziPanelController.h"
#include "model/DuziBuiltInRings.h"
#include "program/InMemoryPlatform.h"
#include "program/VornProgram.h"
#include "kit/VornInterface.h"
#include "app/DuziHUDPlacement.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/KitSymbols.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/qt/DuziSettingsRootView.h"
#include "sound/qt/DuziSoundSettingsView.h"
#include "TestApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QPainter>
#include <QWidget>

namespace vorn {
namespace {

using vorn::test::application;

struct InMemoryProgram {
    InMemoryProgram()
    {
        application();
        program.launch(DuziLaunchKind::loginItem);
    }
    ~InMemoryProgram() { program.delegate().applicationWillTerminate(); }

    std::string logText()
    {
        logFile.flush();
        return test::readWhole(logFile.currentPath());
    }

    test::TempFolder folder;
    DuziLogFile logFile{folder.path(), "/home/test"};
    InMemoryPlatform platform;
    bool terminated = false;
    VornProgram program{platform, logFile, DuziCrashBookkeeping{{}, false}, [this] { terminated = true; }};
};

TEST(VornProgram, TheShortcutOpensTheMainRingAndLettingGoOverASlotRunsIt)
{
    InMemoryProgram run;
    DuziController* controller = run.program.controller();
    ASSERT_NE(controller, nullptr);

    // The first start's main ring holds the standard shortcut; its first slot becomes a link.
    DuziAction link = DuziAction::empty();
    link.id = Uuid::random();
    link.title = "Example";
    link.kind = DuziActionKind::link;
    link.target = "https://example.org/";
    controller->editConfiguration([&](DuziConfiguration& c) { c.groups.front().layers.front().slots.front() = link; });
    const DuziConfiguration& config = controller->configuration.value();
    const DuziGroup& main = config.groups.front();
    ASSERT_EQ(main.keystroke, DuziBuiltInRings::defaultShortcut);
    ASSERT_EQ(run.platform.keys.grabbed().size(), 1u);
    const KeyChord shortcut = run.platform.keys.grabbed().begin()->second;
    EXPECT_EQ(shortcut.keyCode, DuziBuiltInRings::defaultShortcut.keyCode);

    // Control and Option held with the key, the pointer where the ring will open.
    PointerState& pointer = *run.platform.mouse.state;
    pointer = PointerState{960, 540, 0, 0, shortcut.modifiers};
    ASSERT_TRUE(run.platform.keys.press(shortcut));
    auto* panel = dynamic_cast<DuziPanelController*>(&run.program.services().ringPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isShowingRing());
    EXPECT_EQ(panel->rootDuziID(), main.id);

    // Onto the first seat, held past a tap, then the modifiers let go over it.
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const DuziPoint seat = geometry.iconOffset(0, 0, static_cast<int>(main.layers.front().slots.size()));
    pointer.x = static_cast<int>(std::lround(panel->duziCentre().x + seat.x));
    pointer.y = static_cast<int>(std::lround(1080 - panel->duziCentre().y + seat.y));
    run.platform.clock.advance(0.3);
    run.platform.keys.releaseKey(shortcut);
    pointer.macModifiers = 0;
    run.platform.clock.advance(0.3);

    EXPECT_FALSE(panel->isShowingRing());
    ASSERT_EQ(run.platform.desktop.requests.size(), 1u);
    EXPECT_EQ(run.platform.desktop.requests[0].what, "url");
    EXPECT_EQ(run.platform.desktop.requests[0].target, "https://example.org/");
    const std::string log = run.logText();
    EXPECT_NE(log.find("DUZI SHOWN"), std::string::npos) << log;
    EXPECT_NE(log.find("DUZI CLOSED reason=\"activating a slot\""), std::string::npos) << log;
    EXPECT_NE(log.find("ACTION run kind=link"), std::string::npos) << log;
    EXPECT_FALSE(run.terminated);
}

TEST(VornProgram, AWorkspaceChangeReachesTheLogAndEveryOtherListener)
{
    InMemoryProgram run;
    int heard = 0;
    Subscription listener = run.platform.workspaceChanges().add([&heard] { ++heard; });
    run.platform.workspaceChanges().workspaceChanged();
    EXPECT_EQ(heard, 1) << "the program's own listeners leave room for more";
    EXPECT_NE(run.logText().find("[debug] SPACE changed"), std::string::npos) << run.logText();
    listener = {};
    run.platform.workspaceChanges().workspaceChanged();
    EXPECT_EQ(heard, 1) << "a listener that went hears nothing";
}

TEST(VornProgram, AFailedActionShowsInTheOneStripWhichTheNextReplaces)
{
    InMemoryProgram run;
    const auto strips = [] {
        std::vector<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<QWidget*>(QStringLiteral("plate"))) shown.push_back(window);
        return shown;
    };
    DuziRunnerFeedback& feedback = run.program.services().actions.feedback();
    feedback.showFailure("The shortcut \u201CBackup\u201D failed", 2.5);
    ASSERT_EQ(strips().size(), 1u);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect full = screen->geometry();
    const QRect visible = screen->availableGeometry();
    const DuziHUDRect frame = DuziHUDPlacement::frame(
        {double(full.x()), double(full.y()), double(full.width()), double(full.height())},
        {double(visible.x()), double(visible.y()), double(visible.width()), double(visible.height())});
    EXPECT_EQ(strips().front()->geometry(), QRect(int(frame.x), int(frame.y), int(frame.width), int(frame.height)));

    run.platform.clock.advance(2.0);
    feedback.showFailure("Could not open Mail", 2.5);
    ASSERT_EQ(strips().size(), 1u) << "the newer message replaces the shown one";
    const auto* message = strips().front()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->accessibleName(), QStringLiteral("Could not open Mail"));
    run.platform.clock.advance(2.0); // the first one's time is up, not the second's
    EXPECT_EQ(strips().size(), 1u);
    run.platform.clock.advance(0.5);
    EXPECT_TRUE(strips().empty());
}

TEST(VornProgram, TheKeyboardLocksCardsWearTheWindowsScheme)
{
    InMemoryProgram run;
    VornInterface& look = run.program.services().settingsWindow.interface();
    KeyboardLockWiring& lock = run.program.services().keyboardLock;
    look.setScheme(VornScheme::light);
    EXPECT_FALSE(lock.cardsDark());
    look.setScheme(VornScheme::dark);
    EXPECT_TRUE(lock.cardsDark());
}

TEST(VornProgram, AMenuCommandSlotPressesTheItemInTheAppInFront)
{
    InMemoryProgram run;
    DuziController* controller = run.program.controller();
    ASSERT_NE(controller, nullptr);

    // Writer is in front, on the accessibility bus with File > Save.
    auto save = std::make_shared<MemoryMenuNode>();
    save->title = "Save";
    auto popup = std::make_shared<MemoryMenuNode>();
    popup->role = "AXMenu";
    popup->children = {save};
    auto file = std::make_shared<MemoryMenuNode>();
    file->title = "File";
    file->children = {popup};
    auto bar = std::make_shared<MemoryMenuNode>();
    bar->role = "AXMenuBar";
    bar->children = {file};
    run.platform.menus.apps[4242] = bar;
    run.platform.runningAppList.apps = {RunningApp{.bundleID = "org.example.Writer", .name = "Writer", .pid = 4242, .active = true}};
    AppWindowInfo writer;
    writer.window = 7;
    writer.bundleIdentifier = "org.example.Writer";
    writer.pid = 4242;
    run.platform.front.activate(writer);

    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.title = "Save";
    slot.smart = DuziSmartCommand{DuziMenuCommandDescriptor{.bundleID = "org.example.Writer", .path = {"File", "Save"}},
                                  DuziSmartOrigin::manual, std::nullopt};
    controller->editConfiguration([&](DuziConfiguration& c) { c.groups.front().layers.front().slots.front() = slot; });
    const DuziConfiguration& config = controller->configuration.value();
    const DuziGroup& main = config.groups.front();
    const KeyChord shortcut = run.platform.keys.grabbed().begin()->second;

    PointerState& pointer = *run.platform.mouse.state;
    pointer = PointerState{960, 540, 0, 0, shortcut.modifiers};
    ASSERT_TRUE(run.platform.keys.press(shortcut));
    auto* panel = dynamic_cast<DuziPanelController*>(&run.program.services().ringPanel());
    ASSERT_NE(panel, nullptr);
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const DuziPoint seat = geometry.iconOffset(0, 0, static_cast<int>(main.layers.front().slots.size()));
    pointer.x = static_cast<int>(std::lround(panel->duziCentre().x + seat.x));
    pointer.y = static_cast<int>(std::lround(1080 - panel->duziCentre().y + seat.y));
    run.platform.clock.advance(0.3);
    run.platform.keys.releaseKey(shortcut);
    pointer.macModifiers = 0;
    run.platform.clock.advance(0.3);
    // The press waits for the ring to leave the screen (at most 0.6 s).
    run.platform.clock.advance(1.0);

    EXPECT_EQ(run.platform.menus.pressed, std::vector<std::string>{"Save"});
    EXPECT_TRUE(run.platform.sentKeys.sent.empty());
    const std::string log = run.logText();
    EXPECT_NE(log.find("MENU command pressed (request accepted)"), std::string::npos) << log;
}

// The settings window's named symbols (system names drawn through their line-icon stand-ins) come
// from the program itself, not from the entry point: a program built anywhere draws them, also under
// the scaled painters the pages use.
TEST(VornProgram, TheSettingsKitDrawsSystemSymbolsOnceTheProgramIsBuilt)
{
    setSymbolGlyphProvider(nullptr);
    InMemoryProgram run;
    const QRectF box(10, 12, 16, 16);
    for (const char* name : {"wand.and.sparkles", "briefcase", "gearshape"})
        for (const double scale : {1.0, 2.0}) {
            QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.scale(scale, scale);
            EXPECT_TRUE(symbolGlyph(painter, name, box, Qt::white)) << name << " ×" << scale;
            painter.end();
            const QRect inBox = QTransform::fromScale(scale, scale).mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1);
            int inked = 0, outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    (inBox.contains(x, y) ? inked : outside) += qAlpha(image.pixel(x, y)) > 128;
            EXPECT_GT(inked, inBox.width() * inBox.height() / 20) << name << " ×" << scale;
            EXPECT_EQ(outside, 0) << name << " ×" << scale;
        }
}

TEST(VornProgram, UpdateQuestionsAndTheSoundsBlockAreInTheSettingsWindow)
{
    InMemoryProgram run;
    SettingsWindowWiring& settings = run.program.services().settingsWindow;
    const auto settle = [&run] {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            run.platform.clock.advance(0.05);
        }
    };

    // The notifier's question shows the window and waits in its prompt centre.
    ASSERT_FALSE(settings.isOpen());
    run.program.services().updates.notifierService().askPermission();
    settle();
    ASSERT_TRUE(settings.isOpen());
    DuziSettingsWindowController* open = settings.window()->current();
    ASSERT_NE(open, nullptr);
    const auto dialog = open->prompts().dialog().value();
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->title.find("update is ready"), std::string::npos) << dialog->title;
    open->prompts().cancel();

    // The Effects page's Sound tab hosts the sounds block, whose switch edits the live configuration.
    open->view().setPage(DuziSettingsPage::motion);
    open->view().selectSubTab(1, DuziSettingsPage::motion);
    open->rootView()->syncNow();
    settle();
    DuziSoundSettingsView* block = nullptr;
    for (QWidget* widget : open->window()->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<DuziSoundSettingsView*>(widget)) block = found;
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(run.program.controller()->configuration.value().playsSounds);
    block->settings().setPlaysSounds(false);
    EXPECT_FALSE(run.program.controller()->configuration.value().playsSounds);
    settings.close();
    settle();
}

} // namespace
} // namespace vorn
