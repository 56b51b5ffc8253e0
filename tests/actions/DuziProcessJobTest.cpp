/*
 * Starts real child processes, mostly /bin/sh scripts, through DuziProcessJob and checks the
 * report that each one yields. A test launches a job with a callback that fills a Collected, then
 * pumps the FakeScheduler until the callback has run, since reports arrive through that scheduler.
 * The report and hasEnded() are separate moments: a job can report while a descendant still holds
 * the error pipe or the grace is still running. Process state is read from /proc, so the tests
 * need Linux.
 */
#include "actions/DuziProcessJob.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <optional>

using namespace vorn;
using namespace vorn::testing;
using Outcome = DuziProcessJob::Outcome;

namespace {

// The launch callback writes here by reference. calls counts the reports, so a test can show that
// exactly one arrived, and at is taken inside the callback because the pump may notice it later.
struct Collected {
    int calls = 0;
    DuziProcessJob::Report report;
    std::chrono::steady_clock::time_point at;
};

// timeout and grace are in seconds. The environment is spelled out because the child gets nothing
// beyond it, as PassesExactlyTheGivenEnvironment checks.
DuziProcessJob::Request shell(const std::string& script, double timeout = 5, double grace = 0.3)
{
    DuziProcessJob::Request request;
    request.executable = "/bin/sh";
    request.arguments = {"-c", script};
    request.environment = {{"PATH", "/usr/bin:/bin"}};
    request.timeout = timeout;
    request.grace = grace;
    return request;
}

// The callback keeps a reference to into, so into has to stay alive for as long as the scheduler
// may still deliver the report.
std::shared_ptr<DuziProcessJob> launch(FakeScheduler& main, DuziProcessJob::Request request, Collected& into)
{
    return DuziProcessJob::launchJob(main, std::move(request), [&into](const DuziProcessJob::Report& report) {
        ++into.calls;
        into.report = report;
        into.at = std::chrono::steady_clock::now();
    });
}

// 'R', 'S', 'Z' and so on, or none when the process is gone.
std::optional<char> processState(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The name in parentheses may itself hold a ")", so the state letter is counted from the last
    // one: in "42 (a) b) S 1" it stands two places further on. A missing file reads as empty text
    // and gives no value.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return std::nullopt;
    return text[close + 2];
}

// A killed orphan stays visible as a zombie until whoever adopted it reaps it, which a test cannot
// hurry, so that state counts as ended too.
bool goneOrZombie(int pid)
{
    const auto state = processState(pid);
    return !state || *state == 'Z' || *state == 'X';
}

// stoi throws on empty or non-numeric text, and that becomes 0. Callers check for a pid above 1
// first, so a failed read is not mistaken for a process.
int readPid(const std::string& path)
{
    try {
        return std::stoi(readFile(path));
    } catch (...) {
        return 0;
    }
}

} // namespace

TEST(DuziProcessJob, OutcomesCompareByCaseAndExitStatus)
{
    EXPECT_EQ(Outcome::exited(3), Outcome::exited(3));
    EXPECT_NE(Outcome::exited(3), Outcome::exited(4));
    EXPECT_EQ(Outcome::timedOut(), Outcome::timedOut());
    EXPECT_NE(Outcome::timedOut(), Outcome::cancelled());
    EXPECT_NE(Outcome::exited(0), Outcome::failedToStart());
}

TEST(DuziProcessJob, ReportsExitStatusAndTheEndOfStandardError)
{
    struct Case {
        std::string script;
        Outcome outcome;
        std::string errorText;
    };
    // 4093 letters and "END" make 4096 bytes, so of the 10,000 written the first 5,904 are
    // expected to be gone.
    const std::string big = std::string(4093, 'x') + "END";
    // A child ended by a signal reports 128 plus the signal number: SIGKILL, 9, gives 137 and
    // SIGTERM, 15, gives 143. The last script writes 2 + 4095 = 4097 bytes, so the window loses
    // just the first byte of the two-byte character and the byte left over cannot be decoded.
    const Case cases[] = {
        {"echo oops >&2; exit 3", Outcome::exited(3), "oops\n"},
        {"exit 0", Outcome::exited(0), ""},
        {"kill -KILL $$", Outcome::exited(137), ""},
        {"kill -TERM $$", Outcome::exited(143), ""},
        {"echo only standard output", Outcome::exited(0), ""},
        // 10,000 bytes: only the last 4096 are kept.
        {"head -c 9997 /dev/zero | tr '\\0' x >&2; printf END >&2", Outcome::exited(0), big},
        // A cut multi-byte character at the start of the window becomes U+FFFD.
        {"printf '\\303\\251' >&2; head -c 4095 /dev/zero | tr '\\0' y >&2; exit 1", Outcome::exited(1),
         "\xEF\xBF\xBD" + std::string(4095, 'y')},
    };
    FakeScheduler main;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Collected got;
        auto job = launch(main, shell(c.script), got);
        ASSERT_TRUE(job);
        EXPECT_GT(job->pid(), 1);
        // A child that leads its own group can be signalled together with what it starts, without
        // the signal reaching the test program.
        EXPECT_EQ(job->pgid(), job->pid());
        ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
        EXPECT_EQ(got.report.outcome, c.outcome);
        EXPECT_EQ(got.report.errorText, c.errorText);
        // captureOutput is off here, so even the script that prints to standard output leaves this
        // text empty.
        EXPECT_EQ(got.report.outputText, "");
        // The report may come first, so reaping is checked only once the job says it has ended.
        EXPECT_TRUE(pumpUntil(main, [&] { return job->hasEnded(); }));
        EXPECT_FALSE(processState(job->pid())) << "the child was reaped";
    }
}

TEST(DuziProcessJob, ChildLeadsItsOwnProcessGroupWithDefaultSignals)
{
    FakeScheduler main;
    Collected got;
    // The program ignores SIGINT here; the child must still get the default action.
    struct sigaction ignore {}, previous {};
    // An ignored signal stays ignored across exec. Without a reset in the child, the kill below
    // would do nothing and the script would sleep on and exit with 0.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &previous);
    // Field 5 of the stat record is the process group. Splitting at spaces works because the
    // shell's own name holds none.
    auto request = shell("cut -d' ' -f5 /proc/$$/stat >&2; kill -INT $$; sleep 1");
    auto job = launch(main, request, got);
    // Put back before the first assertion can leave the test, so that later tests find SIGINT as
    // it was.
    sigaction(SIGINT, &previous, nullptr);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    // 128 plus 2, the number of SIGINT.
    EXPECT_EQ(got.report.outcome, Outcome::exited(130));
    EXPECT_EQ(got.report.errorText, std::to_string(job->pid()) + "\n");
}

TEST(DuziProcessJob, PassesExactlyTheGivenEnvironment)
{
    FakeScheduler main;
    Collected got;
    DuziProcessJob::Request request;
    // Run directly and not through a shell, which may add variables of its own, such as PWD, to
    // what it passes on.
    request.executable = "/usr/bin/env";
    request.environment = {{"A", "1"}};
    request.captureOutput = true;
    auto job = launch(main, request, got);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    EXPECT_EQ(got.report.outcome, Outcome::exited(0));
    EXPECT_EQ(got.report.outputText, "A=1\n");
}

TEST(DuziProcessJob, ReadsOutputAndErrorTogetherSoNeitherPipeStalls)
{
    // Each stream gets far more than a pipe holds, error first: reading one to its end before the
    // other would wait forever.
    FakeScheduler main;
    Collected got;
    auto request = shell("head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o;"
                         "printf E >&2; printf O");
    request.captureOutput = true;
    auto job = launch(main, request, got);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    EXPECT_EQ(got.report.outcome, Outcome::exited(0));
    // Each stream is 300,001 bytes long, so its last 4096 are 4095 filler letters and the closing
    // mark. The mark shows that the stream was read to its end.
    EXPECT_EQ(got.report.errorText, std::string(4095, 'e') + "E");
    EXPECT_EQ(got.report.outputText, std::string(4095, 'o') + "O");
}

TEST(DuziProcessJob, RunsInTheWorkingFolderOnlyWhenItExists)
{
    TempFolder folder;
    const std::string own = std::filesystem::current_path().string();
    FakeScheduler main;
    for (const auto& [given, expected] :
         {std::pair{folder.path(), folder.path()}, std::pair{folder / "missing", own}, std::pair{std::string(), own}}) {
        Collected got;
        auto request = shell("pwd -P >&2");
        if (!given.empty()) request.workingDirectory = given;
        auto job = launch(main, request, got);
        ASSERT_TRUE(job);
        ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
        // pwd -P prints the path with links resolved, so the expected path is resolved as well;
        // otherwise a temporary folder behind a link would not match.
        EXPECT_EQ(got.report.errorText, std::filesystem::canonical(expected).string() + "\n");
    }
}

TEST(DuziProcessJob, AProgramThatCannotStartReportsFailedToStartWithoutAJob)
{
    TempFolder folder;
    writeFile(folder / "not-executable", "#!/bin/sh\nexit 0\n", false);
    FakeScheduler main;
    // Three ways for a start to fail: no such file, a file without execute permission, and a
    // folder.
    for (const std::string& executable : {folder / "missing", folder / "not-executable", folder.path()}) {
        Collected got;
        DuziProcessJob::Request request;
        request.executable = executable;
        auto job = launch(main, request, got);
        EXPECT_FALSE(job);
        EXPECT_EQ(got.calls, 0) << "reported later on the main thread, never from inside launchJob";
        main.runPending();
        EXPECT_EQ(got.calls, 1);
        EXPECT_EQ(got.report.outcome, Outcome::failedToStart());
        EXPECT_EQ(got.report.errorText, "");
    }
}

TEST(DuziProcessJob, TimeOutEndsAChildThatIgnoresTermWithOneOutcome)
{
    TempFolder folder;
    FakeScheduler main;
    Collected got;
    const auto start = std::chrono::steady_clock::now();
    // SIG_IGN survives exec, so the sleep ignores SIGTERM as well.
    auto job = launch(main,
                      shell("trap '' TERM; echo started >&2; sleep 30 & echo $! > '" + (folder / "sleep") + "'; wait",
                            1.5, 0.4),
                      got);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    const double reported = std::chrono::duration<double>(got.at - start).count();
    EXPECT_EQ(got.report.outcome, Outcome::timedOut());
    EXPECT_EQ(got.report.errorText, "started\n");
    // The report belongs to the time-out at 1.5 seconds and does not wait for the grace; 1.45
    // leaves a little room for timing.
    EXPECT_GE(reported, 1.45);
    EXPECT_LT(reported, 3.5);
    const int sleeper = readPid(folder / "sleep");
    // Without this check a failed read would give 0, which has no entry in /proc, and the test for
    // the sleeper's end would pass for nothing.
    EXPECT_GT(sleeper, 1);

    EXPECT_FALSE(goneOrZombie(job->pid())) << "SIGTERM is ignored: it lives until the grace has passed";
    ASSERT_TRUE(pumpUntil(main, [&] { return job->hasEnded(); }, 5));
    // 1.5 seconds of time-out and 0.4 of grace make 1.9, less a little room.
    EXPECT_GE(secondsSince(start), 1.85) << "SIGKILL only after the grace";
    EXPECT_FALSE(processState(job->pid())) << "the child was reaped";
    // Its descriptors close a moment before the kernel marks it ended.
    EXPECT_TRUE(pumpUntil(main, [&] { return goneOrZombie(sleeper); }, 2)) << "the whole group was ended";
    // Pumping on gives a second report, caused by the kill or the exit, the chance to show up.
    pumpFor(main, 0.2);
    EXPECT_EQ(got.calls, 1);
}

TEST(DuziProcessJob, TimeOutEndsADescendantThatLeftForASessionOfItsOwn)
{
    TempFolder folder;
    FakeScheduler main;
    Collected got;
    const std::string pidFile = folder / "grandchild";
    // The grandchild moves to a new session (so the group signal misses it) and ignores SIGTERM.
    const std::string script = "setsid sh -c 'trap \"\" TERM; echo $$ > \"$0\"; exec sleep 30' '" + pidFile
        + "' & while [ ! -s '" + pidFile + "' ]; do sleep 0.01; done; echo ready >&2; sleep 30";
    auto job = launch(main, shell(script, 1.5, 0.3), got);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    EXPECT_EQ(got.report.outcome, Outcome::timedOut());
    EXPECT_EQ(got.report.errorText, "ready\n");
    const int grandchild = readPid(pidFile);
    ASSERT_GT(grandchild, 1);
    ASSERT_TRUE(pumpUntil(main, [&] { return job->hasEnded(); }, 5))
        << "the grandchild keeps standard error open until it is killed";
    EXPECT_TRUE(pumpUntil(main, [&] { return goneOrZombie(grandchild); }, 2));
    pumpFor(main, 0.2);
    EXPECT_EQ(got.calls, 1);
}

TEST(DuziProcessJob, AChildThatEndsBeforeTheTimeOutIsNotReportedAgain)
{
    const auto start = std::chrono::steady_clock::now();
    FakeScheduler main;
    Collected got;
    auto job = launch(main, shell("sleep 0.05; exit 4", 2.0), got);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    // Goes past the 2.0 second time-out, so a timer left running would be seen as a second report.
    pumpFor(main, 2.2 - secondsSince(start));
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.report.outcome, Outcome::exited(4));
}

TEST(DuziProcessJob, ReportsWhenTheChildExitsEvenIfADescendantKeepsErrorOpen)
{
    FakeScheduler main;
    Collected got;
    bool endedAtReport = true;
    // The background sleep inherits standard error and holds the pipe for 1.5 seconds after the
    // shell has gone.
    auto job = launch(main, shell("sleep 1.5 & echo done >&2; exit 0"), got);
    ASSERT_TRUE(job);
    ASSERT_TRUE(pumpUntil(main, [&] {
        // Read on each poll before calls is looked at, so after the loop it holds the state at the
        // poll that first saw the report.
        endedAtReport = job->hasEnded();
        return got.calls > 0;
    }));
    EXPECT_FALSE(endedAtReport) << "reported while the background process still held the pipe";
    EXPECT_EQ(got.report.outcome, Outcome::exited(0));
    EXPECT_EQ(got.report.errorText, "done\n");
    EXPECT_TRUE(pumpUntil(main, [&] { return job->hasEnded(); }, 5));
    EXPECT_EQ(got.calls, 1);
}

TEST(DuziProcessJob, ADroppedJobStillReportsAndReaps)
{
    FakeScheduler main;
    Collected got;
    int pid = 0;
    {
        // The test's only handle goes at the end of this block, before the scheduler is pumped, so
        // the report cannot depend on the caller keeping the job.
        auto job = launch(main, shell("exit 7"), got);
        ASSERT_TRUE(job);
        pid = job->pid();
    }
    ASSERT_TRUE(pumpUntil(main, [&] { return got.calls > 0; }));
    EXPECT_EQ(got.report.outcome, Outcome::exited(7));
    EXPECT_TRUE(pumpUntil(main, [&] { return !processState(pid); }));
}
