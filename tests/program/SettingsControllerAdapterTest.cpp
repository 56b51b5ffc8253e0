// The settings window's view of the real controller, in the whole program over the in-memory
// platform: editing an app ring, its name and preview, the hard reset's app rings and mouse
// settings, and the setup flows of the open window.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/ports/DuziKeyboardLockService.h"
#include "model/DuziBrand.h"
#include "program/DuziStandIns.h"
#include "program/InMemoryPlatform.h"
#include "program/SettingsControllerAdapter.h"
#include "program/VornProgram.h"
#include "settings/general/DuziSetupFlows.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "TestApplication.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

// The leak suppressions for Qt's font and bus caches are VornProgramTest's, in this same program.

namespace vorn {
namespace {

using vorn::test::application;

DuziGroup ringOf(std::string name)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = std::move(name);
    ring.layers = {DuziLayer::empty(6)};
    ring.layers[0].slots[0].kind = DuziActionKind::link;
    ring.layers[0].slots[0].title = "Example";
    ring.layers[0].slots[0].target = "https://example.invalid";
    return ring;
}

struct AdaptedProgram {
    AdaptedProgram()
    {
        application();
        DuziBrand::name = "Vorn";
        // A copy of a replaced setup is kept in the data folder: the test's own.
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data) savedData = data;
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        program.launch(DuziLaunchKind::loginItem);
        adapter.attach(program.delegate());
        controller = program.controller();
        // An app ring of two rings, given to one app.
        DuziAppProfile editor;
        editor.id = Uuid::random();
        editor.name = "Editor";
        editor.configuration.groups = {ringOf("Editor first"), ringOf("Editor second")};
        profileID = editor.id;
        controller->editAppProfiles([&](DuziAppProfileSet& set) {
            set.profiles.push_back(editor);
            set.assignments.push_back({"org.editor", "Editor", std::nullopt, editor.id, std::nullopt, std::nullopt});
        });
    }
    ~AdaptedProgram()
    {
        program.delegate().applicationWillTerminate();
        if (savedData) setenv("XDG_DATA_HOME", savedData->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

    const DuziAppProfile* profile() const { return controller->appProfiles.value().profileByID(profileID); }

    test::TempFolder folder;
    std::optional<std::string> savedData;
    DuziLogFile logFile{folder.path(), "/home/test"};
    InMemoryPlatform platform;
    VornProgram program{platform, logFile, DuziCrashBookkeeping{{}, false}, [] {}};
    // Never locked: the adapter only asks it to unlock at a hard reset.
    struct NoKeyboardLock final : DuziKeyboardLockService {
        bool toggle() override { return false; }
        void unlock() override {}
        const Published<bool>& isLocked() const override { return locked; }
        bool canCreateTap() override { return false; }
        void showPermissionCard() override {}
        Published<bool> locked{false};
    } keyboardLock;
    SettingsControllerAdapter adapter{platform.loginItem(), keyboardLock};
    DuziController* controller = nullptr;
    Uuid profileID;
};

TEST(SettingsControllerAdapter, EditsAnAppRingInPlaceOfTheMainRingsAndPutsThemBack)
{
    AdaptedProgram run;
    const DuziConfiguration main = run.controller->configuration.value();
    ASSERT_FALSE(main.groups.empty());
    const DuziGroup mainRing = main.groups.front();
    // Not editing: nothing of an app ring to show.
    EXPECT_EQ(run.adapter.editingProfileID(), std::nullopt);
    EXPECT_EQ(run.adapter.appRingIndexToOpen(mainRing), std::nullopt);
    EXPECT_EQ(run.adapter.appRingPreview(mainRing), std::nullopt);
    EXPECT_TRUE(run.adapter.appRingsEnabled());

    run.adapter.editAppDuzi(run.profileID);
    EXPECT_EQ(run.adapter.editingProfileID(), run.profileID);
    ASSERT_EQ(run.adapter.configuration().value().groups.size(), 2u);
    EXPECT_EQ(run.adapter.configuration().value().groups[0].name, "Editor first");
    // The user's own rings wait aside and stay what the window calls the main configuration.
    EXPECT_EQ(run.adapter.mainConfiguration(), main);
    // The main ring opens the app ring's first ring (by position), and the preview shows it.
    EXPECT_EQ(run.adapter.appRingIndexToOpen(mainRing), 0u);
    const auto preview = run.adapter.appRingPreview(mainRing);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->first.name, "Editor first");

    run.adapter.endAppDuziEditing();
    EXPECT_EQ(run.adapter.editingProfileID(), std::nullopt);
    EXPECT_EQ(run.controller->configuration.value(), main);
}

TEST(SettingsControllerAdapter, RenamesAnAppRingTrimmedAndIgnoresABlankName)
{
    AdaptedProgram run;
    EXPECT_EQ(run.adapter.appRingName(run.profileID), "Editor");
    EXPECT_EQ(run.adapter.appRingName(Uuid::random()), std::nullopt);

    struct Case {
        const char* typed;
        const char* named;
    };
    for (const Case& c : {Case{"  Writing \n", "Writing"}, Case{" \n\t ", "Writing"}, Case{"Code", "Code"}}) {
        run.adapter.renameAppRing(run.profileID, c.typed);
        EXPECT_EQ(run.adapter.appRingName(run.profileID), c.named) << '"' << c.typed << '"';
    }
    // An app ring that is not there is no one's to rename.
    const DuziAppProfileSet before = run.controller->appProfiles.value();
    run.adapter.renameAppRing(Uuid::random(), "Nobody");
    EXPECT_EQ(run.controller->appProfiles.value(), before);
}

TEST(SettingsControllerAdapter, TheResetsGoThroughTheController)
{
    AdaptedProgram run;
    DuziMouseSettings mouse;
    mouse.remapButton = 8;
    mouse.wheelRatchet = true;
    mouse.smoothScrolling = false;
    run.controller->applyMouseSettings(mouse);
    ASSERT_EQ(run.controller->currentMouseSettings(), mouse);
    run.adapter.editAppDuzi(run.profileID);

    run.adapter.resetAppRings();
    EXPECT_EQ(run.adapter.editingProfileID(), std::nullopt);
    EXPECT_EQ(run.controller->appProfiles.value(), DuziAppProfileSet::defaultSet());
    run.adapter.clearMouseSettings();
    EXPECT_EQ(run.controller->currentMouseSettings(), std::nullopt);
    for (auto key : {DuziController::remapButtonKey, DuziController::wheelRatchetChoiceKey,
                     DuziController::smoothScrollingChoiceKey, DuziController::remapHIDKey})
        EXPECT_FALSE(run.platform.defaults().contains(key)) << key;
}

TEST(SettingsControllerAdapter, TheOpenWindowsSetupFlowsAskAndClosingEndsAppRingEditing)
{
    AdaptedProgram run;
    SettingsWindowWiring& wiring = run.program.services().settingsWindow;
    wiring.show();
    ASSERT_NE(wiring.window(), nullptr);
    DuziSettingsWindowController* open = wiring.window()->current();
    ASSERT_NE(open, nullptr);

    // "Hard Reset…" asks first; confirmed, it keeps a copy of the setup and resets the app rings.
    wiring.window()->services().setup.confirmResetEverything();
    ASSERT_TRUE(open->prompts().dialog().value());
    EXPECT_EQ(open->prompts().dialog().value()->title, "Reset everything?");
    open->prompts().confirm("Reset Everything");
    EXPECT_EQ(run.controller->appProfiles.value(), DuziAppProfileSet::defaultSet());
    const auto kept = run.folder.path() / "data" / "vorn" / "Replaced setups";
    ASSERT_TRUE(std::filesystem::is_directory(kept));
    EXPECT_FALSE(std::filesystem::is_empty(kept));

    // An app ring being edited when the window closes is put back.
    DuziAppProfile again;
    again.id = Uuid::random();
    again.name = "Again";
    again.configuration.groups = {ringOf("Again first")};
    run.controller->editAppProfiles([&](DuziAppProfileSet& set) { set.profiles.push_back(again); });
    run.controller->editAppDuzi(again.id);
    ASSERT_EQ(run.controller->editingProfileID.value(), again.id);
    wiring.close();
    EXPECT_FALSE(wiring.isOpen());
    EXPECT_EQ(run.controller->editingProfileID.value(), std::nullopt);
    // Closed, the flows have no window to ask over and do nothing.
    wiring.window()->services().setup.confirmResetEverything();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace vorn
