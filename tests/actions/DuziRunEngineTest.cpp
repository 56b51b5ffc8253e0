/*
 * Drives the engine that runs a button's shortcut, file manager action or command, with real child
 * processes in faked surroundings. The fixture supplies a scripted question dialog, an in-memory
 * approval store, a fake front window and a private bin folder where small scripts stand in for
 * the tools and record their arguments. A run goes through early checks, then a stored approval or
 * the question, then the program itself. It ends in a success or failure callback, or in silence
 * when the question is refused, so tests pump the scheduler and count callbacks. The helpers for
 * texts, names and lists are also called directly.
 */
#include "actions/DuziRunEngine.h"

#include "ActionsTestSupport.h"
#include "RunnerTestFakes.h"
#include "model/DuziBrand.h"
#include "platform/WindowActivation.h"
#include "platform/fake/FakeFrontAppSource.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;
using Engine = DuziRunSpec::Engine;
using Context = DuziRunSpec::Context;
using Show = DuziRunSpec::Show;

namespace {

class RunEngineFixture : public ::testing::Test {
protected:
    RunEngineFixture()
    {
        std::filesystem::create_directories(bin());
        environment = {{"PATH", bin() + ":/usr/bin:/bin"}, {"HOME", home.path()}, {"RECORD", home.path()}};
        quickActions.environment = environment;
        quickActions.folders = {home / "Services"};
        quickActions.builtInActionFolder = home / "Automator";
    }

    // Builds a new engine from the current fields at each call and replaces the one before, so a
    // test sets shell, selection, windows or writeClipboard before it calls run. Approvals and
    // recorded questions live in the fixture and carry over. A run that has already started must
    // outlast the replacement: some tests start two before they pump.
    DuziRunEngine& makeEngine()
    {
        engineInstance = std::make_unique<DuziRunEngine>(DuziRunEngineServices{
            .main = main,
            .approvals = approvals,
            .confirmer = confirmer,
            .frontApps = &frontApps,
            .readClipboard = [this] { return clipboard; },
            .selection = selection,
            .environment = environment,
            .home = home.path(),
            .terminal = {},
            .quickActions = quickActions,
            .shortcutTimeout = 300,
            .commandTimeout = 120,
            .shell = shell,
            .writeClipboard = writeClipboard,
            .windows = windows,
        });
        return *engineInstance;
    }

    std::string bin() const { return home / "bin"; }

    // A stand-in tool that records its arguments, one a line, and then runs `body`.
    void installTool(const std::string& name, const std::string& body)
    {
        // Arguments are appended, so several calls of one tool add up in a single file, even after
        // the tool is installed again with another body. The body comes last and so decides the
        // exit status.
        writeFile(bin() + "/" + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$RECORD/" + name + ".args\"\n" + body + "\n", true);
    }

    void run(Engine e, const std::string& text, Context c = Context::none, Show s = Show::background)
    {
        makeEngine().run(DuziRunSpec{e, text, c, s, false}, [this] { ++reported.successes; },
                         [this](const std::string& message) { reported.failures.push_back(message); });
    }

    // Counts successes and failures together since reported was last reset, so a second run in the
    // same test waits for finished(2).
    bool finished(int count = 1)
    {
        return pumpUntil(main, [&] { return reported.total() >= count; }, 20);
    }

    TempFolder home;
    FakeScheduler main;
    DuziApprovals approvals{std::make_shared<DuziMemoryApprovalStore>()};
    ScriptedConfirmer confirmer;
    FakeFrontAppSource frontApps;
    std::string clipboard;
    std::string shell; // empty: the user's own
    // By default the selection cannot be read, so a run that needs it fails with a sentence unless
    // the test sets another source.
    std::shared_ptr<DuziFileSelectionSource> selection = std::make_shared<DuziUnavailableSelectionSource>();
    std::function<bool(const std::string&)> writeClipboard;
    WindowActivation* windows = nullptr;
    DuziEnvironment environment;
    DuziQuickActionSettings quickActions;
    // Declared after the scheduler, the approvals and the fakes it is built from, so it is
    // destroyed before them.
    std::unique_ptr<DuziRunEngine> engineInstance;
    Reported reported;
};

TEST(RunEngineTexts, OutcomeSentences)
{
    struct Case {
        DuziOutcomeStatus status;
        std::optional<std::string> shortcut;
        std::optional<std::string> command;
    };
    // Code 0 gives no sentence. Otherwise the error text is used as it stands, and only when it is
    // empty does a general sentence replace it, which names the code for a command but not for a
    // shortcut.
    const Case cases[] = {
        {{0, ""}, std::nullopt, std::nullopt},
        {{3, "no such file"}, "\u201cTidy\u201d: no such file", "no such file"},
        {{3, ""}, "The shortcut \u201cTidy\u201d did not run", "The command stopped with code 3"},
        {{124, "It took too long and was stopped"}, "\u201cTidy\u201d: It took too long and was stopped",
         "It took too long and was stopped"},
        {{127, "Could not start zsh"}, "\u201cTidy\u201d: Could not start zsh", "Could not start zsh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::finishShortcut("Tidy", c.status), c.shortcut);
        EXPECT_EQ(engine::finishCommand(c.status), c.command);
    }
    // Each input gets its own -i, and "--" ends the options, so a shortcut whose name begins with
    // a dash is still taken as a name.
    EXPECT_EQ(engine::shortcutArguments("Tidy", {"/a", "/b c"}),
              (std::vector<std::string>{"run", "-i", "/a", "-i", "/b c", "--", "Tidy"}));
}

TEST(RunEngineTexts, NameChecks)
{
    // 200 characters is the longest name accepted; one more is refused.
    EXPECT_TRUE(engine::isValidRunName(Engine::shortcut, std::string(200, 'a')));
    EXPECT_FALSE(engine::isValidRunName(Engine::shortcut, std::string(201, 'a')));
    EXPECT_TRUE(engine::isValidRunName(Engine::shortcut, "caf\u00e9"));
    EXPECT_FALSE(engine::isValidRunName(Engine::shortcut, "a\tb"));
    // U+0085 is a control character that takes two bytes in UTF-8, so a test for bytes below 0x20
    // alone would miss it.
    EXPECT_FALSE(engine::isValidRunName(Engine::shortcut, "a\u0085b"));
    EXPECT_TRUE(engine::isValidRunName(Engine::shortcut, "a/b"));
    // A file manager action is looked up as a folder called after its name, so a slash would
    // change the path. A shortcut's name is only passed on as an argument and may hold one.
    EXPECT_FALSE(engine::isValidRunName(Engine::quickAction, "a/b"));
}

TEST(RunEngineTexts, ConfirmationShowsTheWholeCommandVisibly)
{
    // U+202E makes the text after it run from right to left on screen, which could hide what a
    // command does, so the dialog spells it out. The 700 letters before it check that a long
    // command is not cut short.
    const std::string command = std::string(700, 'x') + "\u202E; rm -rf ~";
    const auto text = engine::runConfirmation(Engine::command, command);
    EXPECT_EQ(text.title, "Run this command?");
    EXPECT_EQ(text.detail, std::string(700, 'x') + "<U+202E>; rm -rf ~");
    EXPECT_NE(text.message.find("This button runs a command on your computer."), std::string::npos);
    EXPECT_EQ(engine::runConfirmation(Engine::shortcut, "Tidy").title, "Run this shortcut?");
    EXPECT_EQ(engine::runConfirmation(Engine::quickAction, "Tidy").title, "Run this file manager action?");
}

TEST_F(RunEngineFixture, EarlyChecksFailWithTheirSentence)
{
    run(Engine::shortcut, " \n ");
    run(Engine::quickAction, "");
    run(Engine::command, "\t");
    run(Engine::quickAction, "a/b");
    run(Engine::command, "ls {folder}");
    // Nothing has been pumped yet: these checks report from inside run. The last command fails
    // because it asks for a folder while its context is none.
    EXPECT_EQ(reported.failures,
              (std::vector<std::string>{"This button has no shortcut chosen", "This button has no file manager action chosen",
                                        "This button has no command", std::string(engine::invalidNameText),
                                        std::string(engine::finderInputOffText)}));
    EXPECT_TRUE(confirmer.asked.empty());
}

TEST_F(RunEngineFixture, UnreviewedCommandAsksBeforeItsFirstRunAndNotAfterApproval)
{
    const std::string marker = home / "written";
    const std::string command = "printf '%s\\n' \"$VORN_CLIPBOARD\" > '" + marker + "'";
    clipboard = "from the clipboard";

    confirmer.answer = false;
    run(Engine::command, command);
    // Gives a command started in spite of the refusal the time to write its marker.
    pumpFor(main, 0.2);
    EXPECT_EQ(confirmer.asked.size(), 1u);
    EXPECT_EQ(reported.total(), 0); // a cancelled question reports nothing
    EXPECT_FALSE(exists(marker));

    // Saying yes runs the command and also stores the approval that the third run relies on.
    confirmer.answer = true;
    run(Engine::command, command);
    ASSERT_TRUE(finished());
    EXPECT_EQ(confirmer.asked.size(), 2u);
    EXPECT_EQ(reported.successes, 1);
    EXPECT_EQ(readFile(marker), "from the clipboard\n"); // the user's shell wrote it, with the clipboard passed in

    run(Engine::command, "  " + command + "\n"); // the same command, trimmed: already approved
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(confirmer.asked.size(), 2u);
    // Shown elsewhere: asks again (and is cancelled, so no terminal outlives the test).
    confirmer.answer = false;
    run(Engine::command, command, Context::none, Show::terminal);
    EXPECT_EQ(confirmer.asked.size(), 3u);
}

TEST_F(RunEngineFixture, BackgroundCommandFailuresReportTheirLastErrorLineOrCode)
{
    // Stored under the same key that a run looks up, made of engine, text, context and place of
    // output, so neither command asks.
    approvals.approve(engine::runApprovalKey(Engine::command, "echo first >&2; echo 'the reason' >&2; exit 3",
                                             Context::none, Show::background));
    approvals.approve(engine::runApprovalKey(Engine::command, "exit 3", Context::none, Show::background));
    run(Engine::command, "echo first >&2; echo 'the reason' >&2; exit 3");
    run(Engine::command, "exit 3");
    ASSERT_TRUE(finished(2));
    // Both commands run at the same time and either may finish first, so the order is made fixed
    // before comparing.
    std::sort(reported.failures.begin(), reported.failures.end());
    EXPECT_EQ(reported.failures, (std::vector<std::string>{"The command stopped with code 3", "the reason"}));
}

TEST_F(RunEngineFixture, ShortcutRunsTheToolByPathOrSaysItCannotStart)
{
    approvals.approve(engine::runApprovalKey(Engine::shortcut, "Tidy up", Context::none, Show::background));
    run(Engine::shortcut, "Tidy up");
    ASSERT_TRUE(finished());
    EXPECT_EQ(reported.failures, (std::vector<std::string>{std::string(engine::noShortcutsToolText)}));

    installTool("shortcuts", "exit 0");
    reported = {};
    run(Engine::shortcut, "Tidy up");
    ASSERT_TRUE(finished());
    EXPECT_EQ(reported.successes, 1);
    // There are no inputs, so no -i comes between "run" and "--".
    EXPECT_EQ(readFile(home / "shortcuts.args"), "run\n--\nTidy up\n");

    // Fails without a word on standard error, which brings out the general sentence.
    installTool("shortcuts", "exit 1");
    reported = {};
    run(Engine::shortcut, "Tidy up");
    ASSERT_TRUE(finished());
    EXPECT_EQ(reported.failures, (std::vector<std::string>{"The shortcut \u201cTidy up\u201d did not run"}));
}

TEST_F(RunEngineFixture, FinderRunsNeedTheFileManagerInFront)
{
    // Approved beforehand, so that a failure comes from the check of the front window and not from
    // the question.
    approvals.approve(engine::runApprovalKey(Engine::shortcut, "Tidy", Context::finder, Show::background));
    frontApps.front = appNamed("org.gnome.TextEditor");
    run(Engine::shortcut, "Tidy", Context::finder);
    ASSERT_TRUE(finished());
    EXPECT_EQ(reported.failures.back(), std::string(engine::finderNotInFrontText));

    // Now the front window is a file manager, but the fixture's default selection source cannot be
    // read, so the run fails one step later.
    frontApps.front = appNamed("org.gnome.Nautilus");
    run(Engine::shortcut, "Tidy", Context::finder);
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(reported.failures.back(), engine::finderUnavailableText());
}

TEST_F(RunEngineFixture, QuickActionRunsAutomatorOncePerInputOrOnceWithoutInput)
{
    // The folder's name is what a button refers to; the menu title comes from the plist, where
    // "&amp;" stands for "&".
    writeFile(home / "Services/Resize.workflow/Contents/Info.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>NSServices</key><array><dict>"
              "<key>NSMenuItem</key><dict><key>default</key><string>Resize &amp; Go</string></dict>"
              "</dict></array></dict></plist>");
    const auto info = engine::quickActionInfo("Resize", quickActions.folders);
    EXPECT_EQ(info, (DuziQuickActionInfo{"Resize", "Resize & Go", ""}));

    // It takes no Finder items, so a Finder slot runs it once without input, approved under "none".
    confirmer.answer = true;
    installTool("automator", "exit 0");
    run(Engine::quickAction, "Resize", Context::finder);
    ASSERT_TRUE(finished());
    EXPECT_EQ(reported.successes, 1);
    // One line holding just the workflow: with no input there is no -i pair before it.
    EXPECT_EQ(readFile(home / "automator.args"), home / "Services/Resize.workflow\n");
    EXPECT_TRUE(approvals.isApproved(engine::runApprovalKey(Engine::quickAction, "Resize", Context::none, Show::background)));

    run(Engine::quickAction, "Gone");
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(reported.failures.back(), "The file manager action \u201cGone\u201d is no longer there");
}

TEST_F(RunEngineFixture, QuickActionsStopAtTheFirstFailingInput)
{
    writeFile(home / "Services/Zip.workflow/Contents/document.wflow", "<plist><dict/></plist>");
    // automator is called as -i, input, workflow, so "$2" is the input. Inputs other than b match
    // no case, and the script ends with 0.
    installTool("automator", "case \"$2\" in */b) echo 'cannot zip b' >&2; exit 2;; esac");
    bool done = false;
    std::string failure;
    // Called without an engine, so neither approvals nor the question play a part.
    engine::runQuickAction(main, quickActions, "Zip", {home / "a", home / "b", home / "c"}, "", true,
                           [&] { done = true; }, [&](const std::string& m) { failure = m, done = true; });
    ASSERT_TRUE(pumpUntil(main, [&] { return done; }, 20));
    EXPECT_EQ(failure, "\u201cZip\u201d: cannot zip b");
    const std::string zip = home / "Services/Zip.workflow";
    // Three lines each for a and b, and none for c: each input waits for the one before it, and
    // the failure at b ends the series.
    EXPECT_EQ(readFile(home / "automator.args"), "-i\n" + home / "a\n" + zip + "\n-i\n" + home / "b\n" + zip + "\n");
}

TEST_F(RunEngineFixture, HarmlessWorkflowsAreThoseMadeOnlyOfBuiltInSteps)
{
    const std::string builtIn = quickActions.builtInActionFolder;
    std::filesystem::create_directories(builtIn + "/Copy to Clipboard.action");
    std::filesystem::create_directories(builtIn + "/Get Selected Finder Items.action");
    std::filesystem::create_directories(builtIn + "/Run Shell Script.action");
    std::filesystem::create_directories(home / "elsewhere");
    // The link lies outside the built-in folder while its target lies inside. "Linked" is harmless
    // only if the path is resolved before the two are compared.
    ASSERT_EQ(symlink((builtIn + "/Copy to Clipboard.action").c_str(), (home / "elsewhere/Copy to Clipboard.action").c_str()), 0);
    // Writes the smallest workflow document that lists its steps, with the bundle path of each
    // action in order.
    const auto workflow = [&](const std::string& name, const std::vector<std::string>& steps) {
        std::string actions;
        for (const std::string& step : steps)
            actions += "<dict><key>action</key><dict><key>ActionBundlePath</key><string>" + step + "</string></dict></dict>";
        writeFile(home / ("Services/" + name + ".workflow/Contents/document.wflow"),
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\"><dict><key>actions</key><array>"
                      + actions + "</array></dict></plist>");
    };
    workflow("Copy", {builtIn + "/Get Selected Finder Items.action", builtIn + "/Copy to Clipboard.action"});
    workflow("Linked", {home / "elsewhere/Copy to Clipboard.action"});
    // This step also lives in the built-in folder, so the place alone is not enough: an action
    // that runs scripts makes the workflow need a question.
    workflow("Script", {builtIn + "/Get Selected Finder Items.action", builtIn + "/Run Shell Script.action"});
    workflow("Empty", {});
    EXPECT_TRUE(engine::isHarmlessQuickAction("Copy", quickActions));
    EXPECT_TRUE(engine::isHarmlessQuickAction("Linked", quickActions));
    EXPECT_FALSE(engine::isHarmlessQuickAction("Script", quickActions));
    // With no steps there is nothing to judge by, so an empty workflow counts as not harmless,
    // like one that does not exist.
    EXPECT_FALSE(engine::isHarmlessQuickAction("Empty", quickActions));
    EXPECT_FALSE(engine::isHarmlessQuickAction("Missing", quickActions));

    // A harmless one runs without a question.
    installTool("automator", "exit 0");
    run(Engine::quickAction, "Copy");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(confirmer.asked.empty());
    EXPECT_EQ(reported.successes, 1);
}

TEST_F(RunEngineFixture, ShortcutListHasATimeOutAndDropsBlankLines)
{
    // Names lose the blanks around them, the "\r" of a Windows line end included, and come back
    // sorted.
    EXPECT_EQ(engine::shortcutNames("beta\n  \nAlpha \r\ngamma\n"), (std::vector<std::string>{"Alpha", "beta", "gamma"}));

    quickActions.listTimeout = 0.5;
    installTool("shortcuts", "echo One; echo Two; exec sleep 30");
    std::optional<std::vector<std::string>> names;
    engine::listShortcuts(main, quickActions, [&](std::vector<std::string> list) { names = std::move(list); });
    ASSERT_TRUE(pumpUntil(main, [&] { return names.has_value(); }, 10));
    EXPECT_EQ(*names, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(RunEngineFixture, ShortcutListIsReadWholeUpToItsLimit)
{
    // 2,000 names make about 20 KiB: none of them, the first included, may go missing.
    installTool("shortcuts", "i=0; while [ $i -lt 2000 ]; do printf 'Shortcut number %04d\\n' $i; i=$((i+1)); done");
    std::vector<std::string> logged;
    quickActions.log = [&](const std::string& line) { logged.push_back(line); };
    // Runs the tool again on each call. If no callback comes, the placeholder name is returned, so
    // a missing answer cannot pass for the empty list of a refusal.
    const auto list = [&] {
        std::optional<std::vector<std::string>> names;
        engine::listShortcuts(main, quickActions, [&](std::vector<std::string> got) { names = std::move(got); });
        EXPECT_TRUE(pumpUntil(main, [&] { return names.has_value(); }, 20));
        return names.value_or(std::vector<std::string>{"(no answer)"});
    };
    const auto whole = list();
    ASSERT_EQ(whole.size(), 2000u);
    EXPECT_EQ(whole.front(), "Shortcut number 0000");
    EXPECT_EQ(whole.back(), "Shortcut number 1999");
    EXPECT_TRUE(logged.empty());

    // Past the limit the list is refused whole, with a log line, rather than given in part.
    quickActions.listOutputLimit = 4096;
    EXPECT_TRUE(list().empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("4096 bytes"), std::string::npos) << logged[0];
}

} // namespace

TEST_F(RunEngineFixture, ACommandRunsInTheChosenShellAndAFailedStartNamesIt)
{
    struct Case {
        std::string shell;
        std::optional<std::string> failure; // none: the command ran in that shell
    };
    const Case cases[] = {
        {"/bin/sh", std::nullopt},
        {"/bin/bash", std::nullopt},
        {home / "gone/zsh", "Could not start zsh"},
    };
    // No zsh along the PATH: a command must not depend on it.
    environment["PATH"] = bin() + ":" + home / "empty";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        reported = {};
        shell = c.shell;
        // Clears what the shell before wrote, so each pass has to produce its own file.
        std::filesystem::remove(home / "shell.txt");
        // The folder the program runs in is the command's; the file lands in the test's home.
        makeEngine().run(DuziRunSpec{Engine::command, "cd \"$HOME\" && echo \"$0\" > shell.txt", Context::none,
                                     Show::background, true},
                         [this] { ++reported.successes; },
                         [this](const std::string& message) { reported.failures.push_back(message); });
        ASSERT_TRUE(finished());
        if (c.failure) {
            // Only the last part of the path appears in the sentence.
            EXPECT_EQ(reported.failures, std::vector<std::string>{*c.failure});
            continue;
        }
        EXPECT_EQ(reported.successes, 1) << (reported.failures.empty() ? "" : reported.failures[0]);
        // With -c and nothing after the script, $0 is the name the shell was started under, so the
        // file tells which shell did the work.
        EXPECT_EQ(readFile(home / "shell.txt"), c.shell + "\n");
    }
}

namespace {

// Answers each read at once with the same files and folder, in place of a real file manager.
class AnsweringSelection final : public DuziFileSelectionSource {
public:
    explicit AnsweringSelection(DuziRunContext answer) : answer_(std::move(answer)) {}
    engine::FinderRead read() override { return engine::FinderRead::answered(answer_); }

private:
    DuziRunContext answer_;
};

} // namespace

TEST_F(RunEngineFixture, CopyPathCopiesThroughTheProgramsOwnClipboardWithoutATool)
{
    environment["PATH"] = home / "empty"; // no clipboard tool, no shell tools
    frontApps.front = appNamed("org.gnome.Nautilus");
    struct Case {
        const char* what;
        std::string command;
        DuziRunContext selected;
        bool canCopy;
        std::vector<std::string> copied;
        std::vector<std::string> failures;
    };
    // Gives the selected files, or the open folder when there are none. The cases show that the
    // engine serves this text itself, also with "| pbcopy" after it: with no tool on the PATH, the
    // text can reach the test only through writeClipboard.
    const std::string now = "printf %s \"${VORN_FILES:-$VORN_FOLDER}\"";
    const Case cases[] = {
        {"two files", now, {{"/w/a b", "/w/c'd"}, "/w", "", false}, true, {"/w/a b\n/w/c'd"}, {}},
        {"the open folder", now, {{}, "/w/open", "", false}, true, {"/w/open"}, {}},
        {"as older versions wrote it", now + " | pbcopy", {{"/w/x"}, "/w", "", false}, true, {"/w/x"}, {}},
        {"no clipboard", now, {{"/w/x"}, "/w", "", false}, false, {},
         {DuziBrand::name + " could not put the path on the clipboard"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reported = {};
        std::vector<std::string> copied;
        // An empty function stands for a program that cannot reach the clipboard; the run must
        // then fail with a sentence and not report success.
        writeClipboard = c.canCopy ? std::function<bool(const std::string&)>([&copied](const std::string& text) {
            copied.push_back(text);
            return true;
        })
                                   : nullptr;
        selection = std::make_shared<AnsweringSelection>(c.selected);
        approvals.approve(engine::runApprovalKey(Engine::command, c.command, Context::finder, Show::background));
        run(Engine::command, c.command, Context::finder);
        ASSERT_TRUE(finished());
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(reported.failures, c.failures);
    }
}

namespace {

// Stands in for the window manager: records each activation and, when it honours them, makes the
// window the front one.
class RecordingActivation final : public WindowActivation {
public:
    explicit RecordingActivation(FakeFrontAppSource& front) : front_(front) {}
    // Returns true even when the window is not brought forward: the request was made, but nothing
    // came of it. The caller can learn that only by looking at the front window again.
    bool activate(std::uint64_t window) override
    {
        activated.push_back(window);
        // Refused, the window of our own dialog is still the front one.
        AppWindowInfo info = front_.front.value_or(AppWindowInfo{});
        info.window = honours ? window : ownDialog;
        front_.front = info;
        return true;
    }
    bool honours = true;
    static constexpr std::uint64_t ownDialog = 7;
    std::vector<std::uint64_t> activated;

private:
    FakeFrontAppSource& front_;
};

// The pid decides whether the window counts as one of this program's own.
AppWindowInfo windowOf(std::uint64_t window, std::int32_t pid)
{
    AppWindowInfo info = appNamed("org.xfce.mousepad");
    info.window = window;
    info.pid = pid;
    return info;
}

} // namespace

TEST_F(RunEngineFixture, AConfirmationGivesTheKeyboardBackToTheWindowThatWasInFront)
{
    installTool("shortcuts", "exit 0");
    // It only has to differ from the test's own pid, so that the window seems to belong to another
    // program.
    const std::int32_t otherPid = static_cast<std::int32_t>(::getpid()) + 1;
    struct Case {
        const char* what;
        bool approved;
        bool answer;
        std::int32_t pid;
        std::vector<std::uint64_t> activated;
        int successes;
    };
    const Case cases[] = {
        {"after Run", false, true, otherPid, {42}, 1},
        {"after Cancel, with nothing reported", false, false, otherPid, {42}, 0},
        {"not for a window of this program", false, true, static_cast<std::int32_t>(::getpid()), {}, 1},
        {"not without a dialog", true, true, otherPid, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported = {};
        // Each case gets its own name, since a yes is remembered: with a shared name, the first
        // approval would silence the question in the cases after it.
        const std::string name = std::string("Tidy ") + c.what;
        if (c.approved) approvals.approve(engine::runApprovalKey(Engine::shortcut, name, Context::none, Show::background));
        confirmer.answer = c.answer;
        frontApps.front = windowOf(42, c.pid);
        // Hides the fixture's field of the same name, hence this-> below. It lasts for one pass,
        // and the next one sets the field again before it runs anything.
        RecordingActivation windows(frontApps);
        this->windows = &windows;
        run(Engine::shortcut, name);
        // A refused question reports nothing, so there is no callback to wait for; the short pump
        // below covers that case.
        if (c.successes) ASSERT_TRUE(finished());
        pumpFor(main, 0.05);
        EXPECT_EQ(windows.activated, c.activated);
        EXPECT_EQ(reported.successes, c.successes);
        EXPECT_TRUE(reported.failures.empty()) << ::testing::PrintToString(reported.failures);
    }
}

TEST_F(RunEngineFixture, AWindowThatDoesNotComeBackHoldsTheRunAtMostASecond)
{
    installTool("shortcuts", "exit 0");
    confirmer.answer = true;
    frontApps.front = windowOf(42, static_cast<std::int32_t>(::getpid()) + 1);
    RecordingActivation windows(frontApps);
    windows.honours = false;
    this->windows = &windows;
    run(Engine::shortcut, "Tidy");
    // Moves the scheduler's clock, not the real one. At 0.5 seconds the run must still be held;
    // the pump after it gives a tool started too early the time to write its file.
    main.advance(0.5);
    pumpFor(main, 0.05);
    EXPECT_FALSE(std::filesystem::exists(home / "shortcuts.args")) << "it waits for the window";
    // 0.5 and 0.6 make 1.1 seconds, past the limit of one second, so the run goes on although the
    // window never came to the front.
    main.advance(0.6);
    ASSERT_TRUE(finished());
    EXPECT_EQ(reported.successes, 1);
    // The window was asked for once and not again while the run was held.
    EXPECT_EQ(windows.activated, (std::vector<std::uint64_t>{42}));
}

TEST(RunEngineFileManagers, AWindowIsAFileManagerByItsDesktopEntry)
{
    TempFolder apps;
    writeFile(apps / "files.desktop", "[Desktop Entry]\nType=Application\nName=Files\nExec=files\nCategories=System;FileManager;\n");
    writeFile(apps / "editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\nCategories=Utility;TextEditor;\n");
    // A well-known file manager id with an entry that says Game, so the test can tell which of the
    // two is believed.
    writeFile(apps / "org.gnome.Nautilus.desktop", "[Desktop Entry]\nType=Application\nName=Not Files\nExec=x\nCategories=Game;\n");
    struct Case {
        const char* what;
        std::string desktopID;
        std::string bundleIdentifier;
        bool fileManager;
    };
    const Case cases[] = {
        {"its entry says FileManager", "files", "files", true},
        {"its entry says something else", "editor", "editor", false},
        {"its entry wins over a well-known id", "org.gnome.Nautilus", "org.gnome.Nautilus", false},
        {"no entry: a well-known file manager", "", "org.xfce.thunar", true},
        {"no entry: anything else", "", "org.xfce.mousepad", false},
        {"an entry that is not installed: its id", "nemo", "nemo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppWindowInfo window = appNamed(c.bundleIdentifier);
        window.desktopFileID = c.desktopID;
        // The category in an installed entry decides, either way. Only when no entry is found,
        // because the window names none or it is not in the folder, does the list of known ids
        // count, as for "nemo".
        EXPECT_EQ(engine::isFileManagerWindow(window, {apps.path()}), c.fileManager);
    }
}
