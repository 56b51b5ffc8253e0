/*
 * Opens commands in fake terminals, which are small shell scripts, so a launch can be followed to
 * its effects without a window. The fixture builds a home folder, puts the fakes first on the PATH
 * and points the settings there; tests adjust these before opening anything. A launch writes the
 * filled command into a script file, starts the terminal with that file's path and reports through
 * one of two callbacks. Real processes are waited for with pumpUntil, while the script's later
 * removal is reached by advancing the scheduler's clock. Other tests cover the choice of terminal
 * and the script folder directly.
 */
#include "actions/DuziTerminalLaunch.h"

#include "ActionsTestSupport.h"
#include "model/DuziBrand.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <regex>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;

namespace {

class TerminalFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(bin());
        // RECORD tells the fake terminals where to leave their notes. The system folders stay on
        // the PATH because the fakes and the commands use ordinary tools such as sleep.
        settings.environment = {{"PATH", bin() + ":/usr/bin:/bin"}, {"HOME", home.path()}, {"SHELL", "/bin/true"},
                                {"RECORD", home.path()}, {"TERMINAL", "fake-term"}};
        settings.home = home.path();
        settings.scriptFolder = home / "vorn-run";
        settings.startCheck = 1.0; // a failing terminal ends long before; only the test below waits it out
        settings.shell = "/bin/sh";
        settings.userShell = "/bin/true"; // the window's shell ends at once here
        settings.entryFolders = {home / "no-entries"};
    }

    std::string bin() const { return home / "bin"; }

    // A terminal that records how it was started and then does what `body` says.
    void installTerminal(const std::string& name, const std::string& body)
    {
        // The arguments are written before the body runs, one per line, because a body that uses
        // exec never comes back.
        writeFile(bin() + "/" + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$RECORD/args\"\n" + body + "\n", true);
    }

    // A refusal made before any process starts is in `reported` when this returns; the other
    // outcomes need `main` pumped first.
    void open(const std::string& text, const DuziRunContext& context)
    {
        engine::openInTerminal(main, text, DuziRunSpec::Show::terminal, context, settings, [this] { ++reported.successes; },
                               [this](const std::string& message) { reported.failures.push_back(message); });
    }

    std::vector<std::string> scripts() const
    {
        std::vector<std::string> names;
        // With an error code a missing folder gives an empty list instead of an exception.
        std::error_code ignored;
        for (const auto& item : std::filesystem::directory_iterator(settings.scriptFolder, ignored))
            names.push_back(item.path().filename().string());
        return names;
    }

    // Declared first, so it is destroyed last, after the scheduler and the settings that use its
    // paths.
    TempFolder home;
    FakeScheduler main;
    DuziTerminalSettings settings;
    Reported reported;
};

} // namespace

TEST_F(TerminalFixture, RunsTheCommandWithTheSelectionInTheTerminal)
{
    // Exits with 9 unless the script's path comes right after -e, so a wrong argument order shows
    // up as a failed launch.
    installTerminal("fake-term", "[ \"$1\" = -e ] || exit 9\nexec \"$2\"");
    // The name holds both kinds of quotes, a command substitution and a line feed. No such file is
    // created; its path is just passed along.
    const std::string name = "Bob's \"$(touch PWNED)\"\nfile";
    const DuziRunContext context{{home / name, home / "two"}, home.path(), "", false};
    // Covers the three ways a command can get the selection: a reference in double quotes, quoted
    // words, and the variable itself. The relative output names land in the context's folder.
    open("printf '%s' \"{file}\" > one.txt; printf '[%s]' {files} > all.txt; printf '%s' \"$VORN_FILES\" > env.txt",
         context);
    ASSERT_TRUE(pumpUntil(main, [&] { return reported.total() > 0; }));
    EXPECT_EQ(reported.successes, 1);
    EXPECT_TRUE(reported.failures.empty());
    // env.txt belongs to the last of the three commands, so once it is there the first two have
    // finished.
    ASSERT_TRUE(pumpUntil(main, [&] { return exists(home / "env.txt"); }));

    EXPECT_EQ(readFile(home / "one.txt"), home / name);
    EXPECT_EQ(readFile(home / "all.txt"), "[" + home / name + "][" + home / "two" + "]");
    // VORN_FILES puts a line feed between paths, so a line feed inside a name looks the same as a
    // separator; {files} above keeps the two apart.
    EXPECT_EQ(readFile(home / "env.txt"), home / name + "\n" + home / "two");
    EXPECT_FALSE(exists(home / "PWNED"));

    // The terminal was asked to run one private script.
    const auto names = scripts();
    ASSERT_EQ(names.size(), 1u);
    // A random UUID in capitals: the fixed 4 is its version digit and [89AB] its variant digit.
    EXPECT_TRUE(std::regex_match(names[0], std::regex("run-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.command")))
        << names[0];
    const std::string script = settings.scriptFolder + "/" + names[0];
    EXPECT_EQ(readFile(home / "args"), "-e\n" + script + "\n");
    struct stat info {};
    ASSERT_EQ(stat(script.c_str(), &info), 0);
    // The mask drops the file type bits; what is left gives access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(settings.scriptFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The script goes a minute after the launch reported back.
    main.advance(59);
    EXPECT_TRUE(exists(script));
    // 59 + 1.5 = 60.5 seconds, just past the minute, with no real waiting.
    main.advance(1.5);
    EXPECT_FALSE(exists(script));
    // Removing the script must not send a second report.
    EXPECT_EQ(reported.total(), 1);
}

TEST_F(TerminalFixture, ATerminalThatFailsAtOnceReportsItsLastErrorLine)
{
    // The message is the last line of the error output with the spaces around it removed; without
    // any output, a sentence naming the terminal is used.
    const std::pair<std::string, std::string> cases[] = {
        {"echo 'starting' >&2; echo '  cannot open display: :9 ' >&2; exit 1", "cannot open display: :9"},
        {"exit 1", "fake-term would not open the command"},
    };
    for (const auto& [body, message] : cases) {
        SCOPED_TRACE(body);
        // Results add up in the fixture, so each case starts from none.
        reported = {};
        installTerminal("fake-term", body);
        open("ls", {});
        ASSERT_TRUE(pumpUntil(main, [&] { return reported.total() > 0; }));
        EXPECT_EQ(reported.failures, std::vector<std::string>{message});
        // One script and not two, because the previous case moved the clock past its removal.
        EXPECT_EQ(scripts().size(), 1u);
        main.advance(61);
        EXPECT_TRUE(scripts().empty()) << "removed whether or not the terminal opened it";
    }
}

TEST_F(TerminalFixture, ATerminalStillRunningAfterTheStartCheckCountsAsOpened)
{
    // exec keeps the process number, so the recorded one belongs to the sleep that follows.
    installTerminal("fake-term", "echo $$ > \"$RECORD/pid\"; exec sleep 5");
    settings.startCheck = 0.3;
    const auto start = std::chrono::steady_clock::now();
    open("ls", {});
    ASSERT_TRUE(pumpUntil(main, [&] { return reported.total() > 0; }));
    EXPECT_EQ(reported.successes, 1);
    EXPECT_GE(secondsSince(start), 0.25);
    // Far less than the five seconds of sleep, so the success came from the start check and not
    // from the terminal's exit.
    EXPECT_LT(secondsSince(start), 3.0);
    const int pid = std::atoi(readFile(home / "pid").c_str());
    // An empty or missing file would give 0, and kill(0, ...) would signal the test's own process
    // group.
    ASSERT_GT(pid, 1);
    EXPECT_EQ(getsid(pid), pid) << "the terminal runs in a session of its own";
    kill(pid, SIGKILL);
}

TEST_F(TerminalFixture, NoTerminalInstalledWritesNoScript)
{
    settings.environment.erase("TERMINAL");
    // No variable, no program on the PATH and no entry folder: every source of a terminal is
    // empty. The choice is made before anything is written, so the script folder isn't created
    // either.
    settings.environment["PATH"] = home / "nothing";
    open("ls", {});
    EXPECT_EQ(reported.failures, std::vector<std::string>{"No terminal is installed"});
    EXPECT_FALSE(exists(settings.scriptFolder));
}

TEST_F(TerminalFixture, ACommandThatCannotBeFilledInOrWrittenIsRefused)
{
    installTerminal("fake-term", "exit 0");
    open("echo '{file}'", {{"/a"}, "/", "", false});
    ASSERT_EQ(reported.failures.size(), 1u);
    EXPECT_NE(reported.failures[0].find("inside single quotes"), std::string::npos);
    EXPECT_TRUE(scripts().empty());

    writeFile(home / "plain-file", "");
    // The parent is a regular file, so creating this folder fails even for root, which permissions
    // alone would not ensure.
    settings.scriptFolder = home / "plain-file/vorn-run";
    open("ls", {});
    EXPECT_EQ(reported.failures.back(), DuziBrand::name + " could not prepare the command");
}

TEST_F(TerminalFixture, TheDefaultTerminalIsTheFirstOfTheUsualWaysThatIsInstalled)
{
    // Each row installs what a desktop may have; the first way that is there opens the command.
    const std::string entries = home / "applications";
    const std::string userEntries = home / "user-applications";
    struct Case {
        std::vector<std::string> programs;                             // on the PATH
        std::string terminalVariable;                                  // $TERMINAL
        std::vector<std::pair<std::string, std::string>> entryFiles;   // name, text
        engine::TerminalProgram expected;
    };
    const std::string terminalEntry = "[Desktop Entry]\nType=Application\nName=T\nCategories=System;TerminalEmulator;\nExec=";
    // The order is xdg-terminal-exec, $TERMINAL as a name or full path, x-terminal-emulator, then
    // desktop entries by file name, and at last a bare "terminal" without a path. In the fifth row
    // a-editor has no terminal category and b-gone's program is missing, so c-term wins over
    // d-term; its own option --wide stays in front of -e. xdg-terminal-exec gets no -e.
    const Case cases[] = {
        {{"xdg-terminal-exec", "x-terminal-emulator", "mine"}, "mine", {}, {"xdg-terminal-exec", bin() + "/xdg-terminal-exec", {}}},
        {{"x-terminal-emulator", "mine"}, "mine", {}, {"mine", bin() + "/mine", {"-e"}}},
        {{"x-terminal-emulator", "mine"}, bin() + "/mine", {}, {"mine", bin() + "/mine", {"-e"}}},
        {{"x-terminal-emulator"}, "not-installed", {}, {"x-terminal-emulator", bin() + "/x-terminal-emulator", {"-e"}}},
        {{"aterm", "bterm"},
         "",
         {{"a-editor.desktop", "[Desktop Entry]\nType=Application\nCategories=Utility;\nExec=aterm\n"},
          {"b-gone.desktop", terminalEntry + "missing-term\n"},
          {"c-term.desktop", terminalEntry + "bterm --wide\n"},
          {"d-term.desktop", terminalEntry + "aterm\n"}},
         {"bterm", bin() + "/bterm", {"--wide", "-e"}}},
        {{}, "", {{"a-editor.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n"}}, {"terminal", std::nullopt, {"-e"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.name);
        // Emptied for each row, so a program left from the row before can't be chosen.
        std::filesystem::remove_all(bin());
        std::filesystem::remove_all(entries);
        std::filesystem::create_directories(bin());
        std::filesystem::create_directories(entries);
        for (const auto& program : c.programs) installTerminal(program, "exit 0");
        for (const auto& [name, text] : c.entryFiles) writeFile(entries + "/" + name, text);
        // The PATH is the fake folder alone, so a terminal installed on the machine can't be
        // found. The user's entry folder doesn't exist yet, which must not matter.
        DuziEnvironment environment{{"PATH", bin()}};
        if (!c.terminalVariable.empty()) environment["TERMINAL"] = c.terminalVariable;
        EXPECT_EQ(engine::defaultTerminal(environment, {userEntries, entries}), c.expected);
    }

    // An entry of the user's hides the system's entry of the same name.
    std::filesystem::create_directories(userEntries);
    // aterm is installed and the system's entry is valid, so only this hidden entry of the same
    // file name explains the missing path below.
    writeFile(userEntries + "/c-term.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
    std::filesystem::remove_all(entries);
    std::filesystem::create_directories(entries);
    writeFile(entries + "/c-term.desktop", terminalEntry + "aterm\n");
    installTerminal("aterm", "exit 0");
    EXPECT_EQ(engine::defaultTerminal({{"PATH", bin()}}, {userEntries, entries}).path, std::nullopt);
}

TEST_F(TerminalFixture, EachStoredTerminalChoiceOpensWhereItCan)
{
    installTerminal("fake-term", "[ \"$1\" = -e ] || exit 9\nexec \"$2\"");
    std::vector<std::string> logged;
    settings.log = [&logged](const std::string& line) { logged.push_back(line); };
    struct Case {
        DuziRunSpec::Show show;
        bool warpInstalled;
        std::vector<std::string> failures;
    };
    // The order matters: warp-terminal stays installed once a row adds it, so the row that expects
    // a failure comes first. iTerm is opened twice to show that its notice is logged once.
    const Case cases[] = {
        {DuziRunSpec::Show::terminal, false, {}},
        {DuziRunSpec::Show::iterm, false, {}}, // no Linux version: the default terminal instead
        {DuziRunSpec::Show::iterm, false, {}},
        {DuziRunSpec::Show::warp, false, {"Warp is not installed"}},
        {DuziRunSpec::Show::warp, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(duziCaseName(c.show)) + (c.warpInstalled ? " with Warp" : ""));
        reported = {};
        if (c.warpInstalled) installTerminal("warp-terminal", "[ \"$1\" = -e ] || exit 9\nexec \"$2\"");
        // Being offered and being opened differ: iTerm is not offered, yet a stored choice of it
        // still opens, in the default terminal.
        EXPECT_EQ(engine::offersShow(c.show, settings.environment), c.show == DuziRunSpec::Show::terminal || c.warpInstalled);
        engine::openInTerminal(main, "ls", c.show, {}, settings, [this] { ++reported.successes; },
                               [this](const std::string& message) { reported.failures.push_back(message); });
        ASSERT_TRUE(pumpUntil(main, [&] { return reported.total() > 0; }));
        EXPECT_EQ(reported.failures, c.failures);
    }
    EXPECT_EQ(logged, std::vector<std::string>{"A button asks for iTerm, which has no Linux version; it opens in fake-term instead"})
        << "said once, however often such a slot runs";
}

TEST(DuziTerminalScriptFolder, IsPrivateToTheUser)
{
    TempFolder root;
    // XDG_RUNTIME_DIR comes before TMPDIR, and its closing slash isn't doubled. A relative TMPDIR
    // is passed over in favour of /tmp.
    EXPECT_EQ(engine::defaultScriptFolder({{"XDG_RUNTIME_DIR", "/run/user/7/"}, {"TMPDIR", "/t"}}), "/run/user/7/vorn-run");
    EXPECT_EQ(engine::defaultScriptFolder({{"TMPDIR", "/t"}}), "/t/vorn-run");
    EXPECT_EQ(engine::defaultScriptFolder({{"TMPDIR", "relative"}}), "/tmp/vorn-run");
    EXPECT_EQ(engine::defaultScriptFolder({}), "/tmp/vorn-run");

    struct stat info {};
    EXPECT_TRUE(engine::prepareScriptFolder(root / "new"));
    ASSERT_EQ(stat((root / "new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::filesystem::create_directories(root / "open");
    // Set explicitly, since the mode of a newly created folder depends on the umask.
    chmod((root / "open").c_str(), 0755);
    EXPECT_TRUE(engine::prepareScriptFolder(root / "open"));
    ASSERT_EQ(stat((root / "open").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "access for others is taken away";

    // The link's target was accepted above, so it is the link itself that gets refused.
    std::filesystem::create_directory_symlink(root / "new", root / "link");
    EXPECT_FALSE(engine::prepareScriptFolder(root / "link")) << "a link planted in a shared folder is refused";
    writeFile(root / "file", "");
    EXPECT_FALSE(engine::prepareScriptFolder(root / "file"));

    const auto path = engine::writeTerminalScript(root / "new", "#!/bin/sh\n");
    ASSERT_TRUE(path);
    EXPECT_EQ(readFile(*path), "#!/bin/sh\n");
    // {} is the end iterator, so this counts the folder's entries: the script and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "new"), {}), 1) << "no partial file left";
    engine::removeTerminalScript(*path);
    EXPECT_FALSE(exists(*path));
    // Writing doesn't create the folder, so prepareScriptFolder has to come first.
    EXPECT_FALSE(engine::writeTerminalScript(root / "missing", "x"));
}
