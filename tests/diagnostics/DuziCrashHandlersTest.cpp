// Fatal signals and uncaught exceptions, each in a forked child that really dies.
#include "diagnostics/DuziCrashHandlers.h"
#include "diagnostics/DuziLogFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn {
namespace {

using test::readWhole;

struct Death {
    bool bySignal = false;
    int signal = 0;
    int exitCode = -1;
};

// Runs `body` in a child process that has taken over the crash handlers of a log in `folder`.
// The child must not come back from `body`; if it does it exits with 0.
template <typename Body>
Death dieInChild(const std::filesystem::path& folder, Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_DUMPABLE, 0); // no core files from the deaths we cause
        struct rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        auto* log = new DuziLogFile(folder, "/home/bob"); // never released: the child dies with it
        log->checkPreviousSession({{}, /*installsHandlers=*/true});
        log->logLine("info", "before the end");
        log->flush();
        body(*log);
        ::_exit(0);
    }
    Death death;
    int status = 0;
    pid_t ended = 0;
    // A child that hangs instead of dying is stopped after 30 s and counts as a failure.
    for (int waited = 0; child > 0 && ended == 0 && waited < 3000; ++waited) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0)
            ::usleep(10000);
    }
    if (child > 0 && ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return death;
    }
    if (child > 0 && ended == child) {
        death.bySignal = WIFSIGNALED(status);
        death.signal = death.bySignal ? WTERMSIG(status) : 0;
        death.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return death;
}

TEST(DuziCrashHandlers, FatalSignalsWriteTheirLineThenDieByThatSignal)
{
    const std::pair<int, std::string> cases[] = {
        {SIGSEGV, "[fatal] SIGSEGV: invalid memory access. Vorn is going down."},
        {SIGBUS, "[fatal] SIGBUS: bad memory access. Vorn is going down."},
        {SIGILL, "[fatal] SIGILL: illegal instruction. Vorn is going down."},
        {SIGFPE, "[fatal] SIGFPE: arithmetic fault. Vorn is going down."},
        {SIGABRT, "[fatal] SIGABRT: aborted (an assertion or a runtime check failed). Vorn is going down."},
        {SIGTRAP, "[fatal] SIGTRAP: runtime trap (a failed precondition, a forced unwrap of an absent "
                  "value or an index out of range). Vorn is going down."},
    };
    for (const auto& [signal, text] : cases) {
        test::TempFolder temp;
        const Death death = dieInChild(temp.path(), [signal = signal](DuziLogFile&) { std::raise(signal); });
        EXPECT_TRUE(death.bySignal) << text;
        EXPECT_EQ(death.signal, signal) << text;
        const std::string log = readWhole(temp.path() / "Vorn.log");
        EXPECT_NE(log.find("[info] before the end\n"), std::string::npos);
        EXPECT_TRUE(log.ends_with("\n" + text + "\n")) << log;
    }
}

TEST(DuziCrashHandlers, UnknownSignalsGetTheTrapText)
{
    EXPECT_EQ(fatalSignalText(SIGUSR1), fatalSignalText(SIGTRAP));
    EXPECT_EQ(fatalSignalText(12345), fatalSignalText(SIGTRAP));
    EXPECT_NE(fatalSignalText(SIGSEGV), fatalSignalText(SIGTRAP));
}

// Under the address sanitizer too: it lets a handler installed after its own start take SIGSEGV, so a
// sanitizer report instead of our line means the program's handler was lost.
TEST(DuziCrashHandlers, AStackOverflowStillGetsItsLine)
{
    test::TempFolder temp;
    const Death death = dieInChild(temp.path(), [](DuziLogFile&) {
        struct Recurse {
            static int deeper(int depth)
            {
                volatile char ballast[4096];
                ballast[0] = static_cast<char>(depth);
                if (depth < 0) // never: the stack runs out long before
                    return 0;
                return deeper(depth + 1) + ballast[0];
            }
        };
        Recurse::deeper(0);
    });
    EXPECT_TRUE(death.bySignal);
    EXPECT_EQ(death.signal, SIGSEGV);
    EXPECT_TRUE(readWhole(temp.path() / "Vorn.log")
                    .ends_with("\n[fatal] SIGSEGV: invalid memory access. Vorn is going down.\n"));
}

TEST(DuziCrashHandlers, AfterRotationFatalLinesReachTheCurrentFile)
{
    test::TempFolder temp;
    test::writeWhole(temp.path() / "Vorn.log", std::string(DuziLogFile::rotateAt + 1, 'x') + "\n");
    const Death death = dieInChild(temp.path(), [](DuziLogFile& log) {
        log.logLine("info", "in the new file");
        log.flush();
        std::raise(SIGABRT);
    });
    EXPECT_EQ(death.signal, SIGABRT);
    const std::string current = readWhole(temp.path() / "Vorn.log");
    EXPECT_NE(current.find("[info] in the new file\n"), std::string::npos);
    EXPECT_TRUE(current.ends_with("[fatal] SIGABRT: aborted (an assertion or a runtime check failed). "
                                  "Vorn is going down.\n"))
        << current;
    EXPECT_EQ(readWhole(temp.path() / "Vorn.previous.log").find("[fatal]"), std::string::npos);
}

TEST(DuziCrashHandlers, UncaughtExceptionWritesNameReasonAndStackThenAborts)
{
    test::TempFolder temp;
    const Death death = dieInChild(temp.path(), [](DuziLogFile&) {
        std::thread([] { throw std::runtime_error("disk /home/bob/x is gone"); }).join();
    });
    EXPECT_EQ(death.signal, SIGABRT);
    const std::string log = readWhole(temp.path() / "Vorn.log");
    const auto at = log.find(" [fatal] UNCAUGHT EXCEPTION std::runtime_error: disk ~/x is gone\n    ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("\n[fatal] SIGABRT: aborted (an assertion or a runtime check failed). "
                              "Vorn is going down.\n"))
        << log;
}

TEST(DuziCrashHandlers, ExceptionsWithoutAReasonSaySo)
{
    try {
        throw std::runtime_error("");
    } catch (...) {
        EXPECT_EQ(describeCurrentException(), "std::runtime_error: no reason");
    }
    try {
        throw 42;
    } catch (...) {
        EXPECT_EQ(describeCurrentException(), "int: no reason");
    }
}

TEST(DuziCrashHandlers, FatalLineGoesStraightToTheFileWithoutTheQueue)
{
    test::TempFolder temp;
    DuziLogFile log(temp.path(), "/home/bob");
    log.writeFatalLine("fatal", "not open yet");
    log.checkPreviousSession({{}, /*installsHandlers=*/false});
    log.writeFatalLine("fatal", "first\n    /home/bob/frame");
    const std::string text = readWhole(log.currentPath());
    EXPECT_EQ(text.find("not open yet"), std::string::npos);
    EXPECT_TRUE(text.ends_with(" [fatal] first\n    ~/frame\n")) << text;
}

} // namespace
} // namespace vorn
