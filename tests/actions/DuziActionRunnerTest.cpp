/*
 * Runs actions through a real DuziActionRunner whose surroundings are fakes, then compares what
 * those fakes recorded: feedback events and messages, log lines, workspace requests, sent keys and
 * menu presses. Some outcomes are there as soon as runAction returns, while keystrokes, menu
 * presses, the screen lock and run slots wait on the fake scheduler until a test calls
 * main.advance. Tests therefore set up the front app, the panel state and the scripted results
 * first, run an action, and advance the clock before checking a delayed effect. Recorded feedback
 * accumulates, so it is reset wherever an exact list is compared again.
 */
#include "actions/DuziActionRunner.h"

#include "ActionsTestSupport.h"
#include "RunnerTestFakes.h"
#include "model/DuziBrand.h"
#include "platform/fake/FakeFrontAppSource.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Plays the menu service from public fields. A test may change outcome and busAnswers between
// runAction and main.advance, because both are read at the moment of the call.
class ScriptedMenuCommands final : public DuziMenuPressing {
public:
    bool accessibilityAvailable() override { return busAnswers; }
    std::optional<std::string> runningAppName(const std::string& id) override
    {
        // One identifier counts as running. Its display name, "Writer", is the one the expected
        // messages contain, so menuSlot has to use the same identifier.
        return id == "org.example.Writer" ? std::optional<std::string>("Writer") : std::nullopt;
    }
    DuziMenuPressOutcome pressMenuItem(const DuziMenuCommandDescriptor&, double budget) override
    {
        ++presses;
        lastBudget = budget;
        return outcome;
    }
    DuziMenuPressOutcome outcome = DuziMenuPressOutcome::pressed;
    bool busAnswers = true;
    int presses = 0;
    double lastBudget = 0;
};

// Member order matters here: the engine is built from main, approvals and confirmer, so those are
// declared before it, and the runner comes after the objects it is wired to, so it is destroyed
// before them.
class RunnerFixture : public ::testing::Test {
protected:
    RunnerFixture()
    {
        // The brand name is static state that the message texts are built from. Expectations such
        // as "Vorn could not lock the keyboard" depend on this value.
        DuziBrand::name = "Vorn";
        // Built in the constructor body, when every member already exists. The callbacks capture
        // this, so a later change to keyboardLocks takes effect without rebuilding the runner.
        runner = std::make_unique<DuziActionRunner>(DuziRunnerHost{
            .main = main,
            .workspace = workspace,
            .keys = &keys,
            .frontApps = &frontApps,
            .menuCommands = menus,
            .feedback = feedback,
            .log = log,
            .engine = engine,
            .approvals = approvals,
            .confirmer = confirmer,
            .trustedAppFolders = {folder / "applications"},
            .toggleKeyboardLock = [this] { return keyboardLocks; },
            .showSlotInSettings = [this](const DuziAction&) { ++settingsShown; },
            .openSettings = [this] { ++settingsOpened; },
            .ownDesktopID = "vorn",
            .ownExecutable = {},
        });
    }

    static DuziAction slot(DuziActionKind kind, std::string target = {})
    {
        DuziAction action = DuziAction::empty();
        action.kind = kind;
        action.target = std::move(target);
        return action;
    }

    static DuziAction keystrokeSlot(std::uint16_t code, std::uint64_t modifiers)
    {
        DuziAction action = slot(DuziActionKind::keystroke);
        action.keystroke = DuziKeystroke{code, modifiers};
        return action;
    }

    // A menu command is a keystroke slot with its smart part set. own is the combination stored on
    // the slot itself and itemKey the key code in the menu item's descriptor; the two are separate
    // so that the fallback order can be tested.
    static DuziAction menuSlot(std::vector<std::string> path, std::optional<DuziKeystroke> own = std::nullopt,
                               std::optional<std::uint16_t> itemKey = std::nullopt)
    {
        DuziAction action = slot(DuziActionKind::keystroke);
        DuziSmartCommand command;
        command.descriptor.bundleID = "org.example.Writer";
        command.descriptor.path = std::move(path);
        command.descriptor.keyCode = itemKey;
        action.smart = command;
        action.keystroke = own;
        return action;
    }

    TempFolder folder;
    FakeScheduler main;
    FakeWorkspace workspace;
    FakeKeySender keys;
    FakeFrontAppSource frontApps;
    ScriptedMenuCommands menus;
    RecordingFeedback feedback;
    RecordingLog log;
    ScriptedConfirmer confirmer;
    DuziApprovals approvals{std::make_shared<DuziMemoryApprovalStore>()};
    DuziRunEngine engine{bareEngineServices(main, approvals, confirmer)};
    // Held by pointer so that a test can destroy the runner while scheduled work is still pending.
    std::unique_ptr<DuziActionRunner> runner;
    bool keyboardLocks = true;
    int settingsShown = 0;
    int settingsOpened = 0;
};

TEST_F(RunnerFixture, FailuresOfEachKindWithTheirTexts)
{
    struct Case {
        DuziAction action;
        std::string logText;
        std::string message;
    };
    DuziAction emptyRun = slot(DuziActionKind::run);
    // Blank targets count as missing for apps and as no URL for links. For a vanished file the two
    // texts differ: the message names Gone.desktop, while the log line says only that a file or
    // folder is gone.
    const Case cases[] = {
        {slot(DuziActionKind::app, "  "), "App slot has no target", "App slot has no target"},
        {slot(DuziActionKind::file, ""), "File/Folder slot has no target", "File/Folder slot has no target"},
        {slot(DuziActionKind::app, folder / "Gone.desktop"), "A file or folder is no longer there",
         "Gone.desktop is no longer there"},
        {slot(DuziActionKind::link, "   "), "That link is not a URL", "That link is not a URL"},
        {slot(DuziActionKind::keystroke), "Shortcut slot has no combination", "Shortcut slot has no combination"},
        {emptyRun, "This Action button has nothing to run", "This Action button has nothing to run"},
    };
    // These refusals happen inside runAction itself, so the clock is not advanced in this loop.
    for (const Case& c : cases) {
        feedback = {};
        log.lines.clear();
        runner->runAction(c.action);
        EXPECT_EQ(feedback.events, (std::vector<std::string>{"beep", "sound", "message"})) << c.logText;
        EXPECT_EQ(feedback.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(feedback.lastSeconds, 2.5);
        // The last line is compared because an ACTION info line may come before the error.
        EXPECT_EQ(log.lines.back(), "error: " + c.logText);
    }
    EXPECT_TRUE(workspace.requests.empty());

    // Without feedback there is no beep, but the sound, the log line and the message remain.
    feedback = {};
    feedback.feedbackOn = false;
    runner->runAction(slot(DuziActionKind::link, ""));
    EXPECT_EQ(feedback.events, (std::vector<std::string>{"sound", "message"}));
}

TEST_F(RunnerFixture, EmptyAndGroupSlotsDoNothingAndOthersLogOneLine)
{
    runner->runAction(slot(DuziActionKind::empty));
    runner->runAction(slot(DuziActionKind::group, "x"));
    EXPECT_TRUE(log.lines.empty());
    runner->runAction(slot(DuziActionKind::link, "example.com"));
    EXPECT_EQ(log.lines.front(), "info: ACTION run kind=link targetSet=true accessibility=true");
    EXPECT_EQ(workspace.requests, (std::vector<FakeWorkspace::Request>{{"url", "https://example.com"}}));
    EXPECT_EQ(feedback.events, std::vector<std::string>{"haptic"});
}

TEST_F(RunnerFixture, OpeningFilesAppsAndRefusals)
{
    writeFile(folder / "notes.txt", "x");
    writeFile(folder / "applications/editor.desktop", "[Desktop Entry]\nExec=editor\n");
    writeFile(folder / "vorn.desktop", "[Desktop Entry]\nExec=vorn\n");
    // The space in front and the newline behind are trimmed, so the request carries the plain
    // path.
    runner->runAction(slot(DuziActionKind::file, " " + folder / "notes.txt" + "\n"));
    runner->runAction(slot(DuziActionKind::app, folder / "applications/editor.desktop"));
    // The file name matches ownDesktopID, so openSettings is called and no third request reaches
    // the workspace, though the haptic still comes.
    runner->runAction(slot(DuziActionKind::app, folder / "vorn.desktop")); // the program itself: its settings
    EXPECT_EQ(workspace.requests,
              (std::vector<FakeWorkspace::Request>{{"file", folder / "notes.txt"}, {"app", folder / "applications/editor.desktop"}}));
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(feedback.events, (std::vector<std::string>{"haptic", "haptic", "haptic"}));

    feedback = {};
    // The workspace now refuses every request. The message is built from the file name, or "that
    // link", and leaves out the workspace's own reason, "no handler".
    workspace.result = {false, "no handler"};
    runner->runAction(slot(DuziActionKind::file, folder / "notes.txt"));
    runner->runAction(slot(DuziActionKind::link, "https://example.com"));
    EXPECT_EQ(feedback.messages,
              (std::vector<std::string>{"Vorn refused to open notes.txt", "Vorn refused to open that link"}));
}

TEST_F(RunnerFixture, RiskyTargetAsksOnceAndACancelLeavesNoTrace)
{
    writeFile(folder / "tool.sh", "#!/bin/sh\n", true);
    const DuziAction script = slot(DuziActionKind::file, folder / "tool.sh");

    confirmer.answer = false;
    runner->runAction(script);
    // A cancel is not a failure: no request, no sound or message, and no stored approval. Since
    // nothing is remembered, the next run of the same slot asks again.
    EXPECT_EQ(confirmer.asked.size(), 1u);
    EXPECT_EQ(confirmer.asked[0].title, "Open this program?");
    EXPECT_TRUE(workspace.requests.empty());
    EXPECT_TRUE(feedback.events.empty());
    EXPECT_TRUE(approvals.digests().empty());
    EXPECT_EQ(log.lines.size(), 1u); // only the ACTION line

    confirmer.answer = true;
    runner->runAction(script);
    runner->runAction(slot(DuziActionKind::file, "  " + folder / "tool.sh")); // same trimmed target
    // Two questions for three runs: the cancelled one and the accepted one. The third run finds
    // the stored approval because its target is equal after trimming, so both later runs reach the
    // workspace.
    EXPECT_EQ(confirmer.asked.size(), 2u);
    EXPECT_EQ(workspace.requests.size(), 2u);
    runner->runAction(slot(DuziActionKind::app, folder / "tool.sh")); // another kind: its own question
    EXPECT_EQ(confirmer.asked.size(), 3u);
}

// Keys are held back while a panel is visible, and go out shortly after it hides or once the wait
// reaches its limit.
TEST_F(RunnerFixture, KeystrokesWaitForThePanelsAndUseTheBrowserRule)
{
    frontApps.front = appNamed("firefox");
    feedback.panelVisible = true;
    runner->runAction(keystrokeSlot(6, MacModifier::command));
    EXPECT_EQ(feedback.events, std::vector<std::string>{"haptic"}); // at once, before the keys go
    main.advance(0.3);
    EXPECT_TRUE(keys.sent.empty());
    feedback.panelVisible = false;
    main.advance(0.03);
    EXPECT_EQ(keys.sent, (std::vector<KeyChord>{{123, MacModifier::option}})); // Alt+Left: back

    keys.sent.clear();
    feedback.panelVisible = true; // a panel that never goes: sent anyway after 0.6 s
    runner->runAction(keystrokeSlot(6, MacModifier::command | MacModifier::shift));
    // Firefox is still in front, yet this goes out as key 6 with Command, not as Alt+Left. The
    // browser rule does not apply with the extra flags present, and caps lock and numeric pad are
    // then dropped from what is sent.
    runner->runAction(keystrokeSlot(6, MacModifier::command | MacModifier::capsLock | MacModifier::numericPad));
    // At 0.55 the wait is still running; the next 0.1 takes it to 0.65, past the limit of 0.6, and
    // both chords leave in the order they were run.
    main.advance(0.55);
    EXPECT_TRUE(keys.sent.empty());
    main.advance(0.1);
    EXPECT_EQ(keys.sent, (std::vector<KeyChord>{{6, MacModifier::command | MacModifier::shift}, {6, MacModifier::command}}));

    keys.sent.clear();
    feedback.panelVisible = false;
    // With a front app that is not a browser, the same combination is sent unchanged.
    frontApps.front = appNamed("org.gnome.TextEditor");
    runner->runAction(keystrokeSlot(6, MacModifier::command));
    main.advance(0.05);
    EXPECT_EQ(keys.sent, (std::vector<KeyChord>{{6, MacModifier::command}}));
}

TEST_F(RunnerFixture, KeysThatCannotBeSentAreReported)
{
    keys.result = KeySendResult::unknownKey;
    runner->runAction(keystrokeSlot(200, MacModifier::command));
    main.advance(0.05);
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"This keyboard has no key for that shortcut"});
}

TEST_F(RunnerFixture, MenuCommandOutcomes)
{
    using Outcome = DuziMenuPressOutcome;
    struct Case {
        Outcome outcome;
        std::string logLine;
        std::optional<std::string> message;
    };
    // Each outcome has its own log line, and all but a successful press also have a message. The
    // quoted item name is the last element of the path, so {"File", "Save"} is reported as Save.
    const Case cases[] = {
        {Outcome::pressed, "info: MENU command pressed (request accepted)", std::nullopt},
        {Outcome::disabled, "error: Menu command refused: not available right now",
         "\u201cSave\u201d is not available in Writer right now."},
        {Outcome::noMenu, "error: Menu command refused: the app's menu bar could not be read",
         "Vorn could not read Writer's menu bar."},
        {Outcome::failed, "error: Menu command refused: the app will not let Vorn press it",
         "Writer will not let Vorn press \u201cSave\u201d."},
        {Outcome::notRunning, "error: Menu command refused: its app is not running", "Writer is not running."},
        {Outcome::missing, "error: Menu command refused: no longer in that place",
         "Writer no longer has \u201cSave\u201d in that place. Refresh this ring's buttons in Settings."},
    };
    frontApps.front = appNamed("org.example.Writer");
    for (const Case& c : cases) {
        feedback = {};
        menus.outcome = c.outcome;
        runner->runAction(menuSlot({"File", "Save"}));
        EXPECT_TRUE(feedback.events.empty()); // nothing before the press
        main.advance(0.05);
        EXPECT_EQ(log.lines.back(), c.logLine);
        EXPECT_EQ(feedback.messages, c.message ? std::vector<std::string>{*c.message} : std::vector<std::string>{});
    }
    EXPECT_EQ(menus.lastBudget, 1.0);
    // These slots carry neither a combination of their own nor an item key, so a failed press has
    // nothing to fall back on and is reported instead.
    EXPECT_TRUE(keys.sent.empty());
}

// After a failed press the slot's own combination is sent if there is one, otherwise the item's
// key. The first slot has both and sends key 1 with Command and Option; the second has only key 9,
// which goes out with Command. A fallback that was sent replaces the error message.
TEST_F(RunnerFixture, MenuCommandFallbacksAndTheFrontAppCheck)
{
    frontApps.front = appNamed("org.example.Writer");
    menus.outcome = DuziMenuPressOutcome::failed;
    runner->runAction(menuSlot({"File", "Save"}, DuziKeystroke{1, MacModifier::command | MacModifier::option}, 9));
    runner->runAction(menuSlot({"File", "Save"}, std::nullopt, 9));
    main.advance(0.1);
    EXPECT_EQ(keys.sent, (std::vector<KeyChord>{{1, MacModifier::command | MacModifier::option}, {9, MacModifier::command}}));
    EXPECT_TRUE(feedback.messages.empty());

    frontApps.front = appNamed("org.other.App");
    const int pressesBefore = menus.presses;
    // Another app is in front, so the press is never attempted and the user is told to switch. The
    // path is empty on purpose: the quotes stay empty and no element is read from it.
    runner->runAction(menuSlot({}));
    main.advance(0.1);
    EXPECT_EQ(menus.presses, pressesBefore);
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"\u201c\u201d is a Writer command. Switch to Writer and try again."});

    // The program's stand-in service: nothing runs under that identifier and nothing can be pressed.
    DuziUnavailableMenuCommands unavailable;
    EXPECT_EQ(unavailable.runningAppName("org.example.Writer"), std::nullopt);
    EXPECT_EQ(unavailable.pressMenuItem({}, 1.0), DuziMenuPressOutcome::disabled);
}

TEST_F(RunnerFixture, MenuCommandsWithoutTheAccessibilityBusAreRefusedBeforeAnyPress)
{
    frontApps.front = appNamed("org.example.Writer");
    menus.busAnswers = false;
    // Both scripted outcomes give the same message, which shows that the refusal comes from the
    // availability check and not from the press.
    for (const auto outcome : {DuziMenuPressOutcome::pressed, DuziMenuPressOutcome::noAccessibility}) {
        feedback = {};
        menus.outcome = outcome;
        runner->runAction(menuSlot({"File", "Save"}));
        main.advance(0.1);
        EXPECT_EQ(feedback.messages, std::vector<std::string>{"Vorn needs Accessibility to send shortcuts"});
    }
    EXPECT_EQ(menus.presses, 0);
    EXPECT_EQ(log.lines.back(), "error: Vorn needs Accessibility to send shortcuts");

    // The bus went away between the check and the press: the press's own answer is told the same way.
    menus.busAnswers = true;
    menus.outcome = DuziMenuPressOutcome::noAccessibility;
    runner->runAction(menuSlot({"File", "Save"}));
    // The check has already passed inside runAction and the press is still waiting. The count of 1
    // below shows that availability is not asked again before the press; a second check would have
    // left it at 0.
    menus.busAnswers = false;
    feedback = {};
    main.advance(0.1);
    EXPECT_EQ(menus.presses, 1);
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"Vorn needs Accessibility to send shortcuts"});
}

TEST_F(RunnerFixture, TextKeyboardLockAndScreenLock)
{
    // A text slot types nothing here; it sends the user to that slot in the settings and counts as
    // a success, with a haptic.
    runner->runAction(slot(DuziActionKind::text, "hello"));
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(feedback.events, std::vector<std::string>{"haptic"});

    feedback = {};
    // Success is silent. Only a false result from toggleKeyboardLock produces a message.
    runner->runAction(slot(DuziActionKind::cleanKeyboard));
    EXPECT_TRUE(feedback.events.empty());
    keyboardLocks = false;
    runner->runAction(slot(DuziActionKind::cleanKeyboard));
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"Vorn could not lock the keyboard"});

    feedback = {};
    feedback.panelVisible = true;
    // The screen lock waits for the panel as keystrokes do, but gives no haptic when it succeeds.
    runner->runAction(slot(DuziActionKind::lockScreen));
    main.advance(0.1);
    EXPECT_TRUE(workspace.requests.empty()); // not while the ring is still up
    feedback.panelVisible = false;
    main.advance(0.05);
    EXPECT_EQ(workspace.requests, (std::vector<FakeWorkspace::Request>{{"lock", ""}}));
    EXPECT_TRUE(feedback.events.empty());
    workspace.result = {false, "no locker"};
    runner->runAction(slot(DuziActionKind::lockScreen));
    main.advance(0.05);
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"Vorn could not lock the screen"});
}

TEST_F(RunnerFixture, RunSlotsGoToTheEngineAfterTheFirstDelay)
{
    DuziAction run = slot(DuziActionKind::run);
    // The spec is present but its command is blank. Unlike a run slot with no spec, which is
    // refused at once, this one passes the runner and is turned down only after the delay, between
    // 0.03 and 0.05.
    run.run = DuziRunSpec{DuziRunSpec::Engine::command, "  ", DuziRunSpec::Context::none,
                          DuziRunSpec::Show::background, false};
    runner->runAction(run);
    EXPECT_TRUE(feedback.events.empty());
    main.advance(0.03);
    EXPECT_TRUE(feedback.events.empty());
    main.advance(0.02);
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"This button has no command"});
    EXPECT_EQ(log.lines.back(), "error: This button has no command");

    // Nothing scheduled runs once the runner is gone.
    runner->runAction(run);
    runner.reset();
    main.advance(1);
    // The single message is from the first run. A callback that still fired after the reset would
    // work on a destroyed runner, so pending work has to end with it.
    EXPECT_EQ(feedback.messages.size(), 1u);
}

} // namespace
