// A driver used without the program gives its diversions back when the process is told to end:
// a real child process with two controls it diverted on a settled link gets a real signal, writes
// one restore report per control from its main loop, and then ends by that same signal.
#include "input/hidpp/DuziHIDPP.h"

#include "SimulatedHidppDevice.h"
#include "SimulatedHidppNodes.h"
#include "base/FakeScheduler.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Every write that reaches the device after `forwardTo` is set also goes out on that pipe, so the
// parent sees what the child wrote even though the child dies right after.
class ForwardingNodes final : public DuziHIDPPNodes {
public:
    testing::SimulatedHidppNodes inner;
    int forwardTo = -1;

    std::optional<DuziHIDPPNode> describe(const HidHandle& handle) const override { return inner.describe(handle); }
    bool write(const HidHandle& handle, std::span<const std::uint8_t> report) override
    {
        const bool written = inner.write(handle, report);
        if (written && forwardTo >= 0) (void)!::write(forwardTo, report.data(), report.size());
        return written;
    }
};

struct Case {
    const char* name;
    std::vector<int> ignoredAtStart; // dispositions the child starts with, as under nohup
    std::vector<int> sent;           // in order, 300 ms apart
    bool mainLoopRuns;
    int endsBy;
    bool restores;
};

// The child: never returns into the test framework.
[[noreturn]] void runChild(const Case& c, int status, int reports)
{
    ::alarm(30); // a child that hangs must not outlive the test
    for (const int signal : DuziHIDPPTerminationHandlers::signals) std::signal(signal, SIG_DFL);
    for (const int signal : c.ignoredAtStart) std::signal(signal, SIG_IGN);

    FakeScheduler clock{5000};
    MemoryDefaults defaults;
    ForwardingNodes nodes;
    testing::SimulatedHidppDevice device{clock};
    DuziHIDPP driver{clock, defaults, nodes};
    const HidHandle handle{1, 77, "MX Test", 0x046D, 0xC548, "", "", "", 0};
    nodes.inner.nodes[handle.id] = {{20, 0xFF}, &device};
    device.handles.push_back([&](const Bytes& report) { driver.handleInputReport(report, report[0], handle); });

    driver.setWanted({0xC3, 0xC4}, false);
    driver.attach(handle);
    clock.advance(10); // ready, both diverted by us, the controls index long settled
    const auto links = driver.links();
    if (links.size() != 1 || !links[0]->ready || links[0]->own != std::set<std::uint16_t>{0xC3, 0xC4}) ::_exit(3);

    nodes.forwardTo = reports;
    (void)!::write(status, "R", 1);
    for (;;) {
        if (c.mainLoopRuns) clock.advance(0.01);
        std::this_thread::sleep_for(2ms);
    }
}

TEST(DuziHIDPPTermination, ASignalGivesTheDiversionsBackAndThenEndsTheProcess)
{
    const Case cases[] = {
        {"SIGTERM", {}, {SIGTERM}, true, SIGTERM, true},
        {"SIGINT", {}, {SIGINT}, true, SIGINT, true},
        {"SIGHUP", {}, {SIGHUP}, true, SIGHUP, true},
        // A main loop that never runs the restore does not keep the process alive.
        {"stuck main loop", {}, {SIGTERM}, false, SIGTERM, false},
        // Started under nohup: the hang-up stays ignored, a later SIGTERM still restores.
        {"SIGHUP ignored", {SIGHUP}, {SIGHUP, SIGTERM}, true, SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status[2];
        int reports[2];
        ASSERT_EQ(::pipe2(status, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) runChild(c, status[1], reports[1]);
        ::close(status[1]);
        ::close(reports[1]);

        pollfd ready{status[0], POLLIN, 0};
        char mark = 0;
        const bool started = ::poll(&ready, 1, 15000) > 0 && ::read(status[0], &mark, 1) == 1 && mark == 'R';
        EXPECT_TRUE(started) << "the child did not reach a ready link";
        const auto signalled = std::chrono::steady_clock::now();
        for (std::size_t i = 0; started && i < c.sent.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(300ms);
            EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "ended before signal " << c.sent[i];
            ::kill(child, c.sent[i]);
        }

        int how = 0;
        while (::waitpid(child, &how, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - signalled > 15s) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &how, 0);
                ADD_FAILURE() << "the child did not end";
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        ASSERT_TRUE(WIFSIGNALED(how)) << "exit status " << (WIFEXITED(how) ? WEXITSTATUS(how) : -1);
        EXPECT_EQ(WTERMSIG(how), c.endsBy);

        Bytes all;
        std::uint8_t buffer[256];
        for (ssize_t n; (n = ::read(reports[0], buffer, sizeof buffer)) > 0;) all.insert(all.end(), buffer, buffer + n);
        ::close(status[0]);
        ::close(reports[0]);
        ASSERT_EQ(all.size() % 20, 0u);
        std::set<Bytes> restored;
        for (std::size_t at = 0; at < all.size(); at += 20) {
            const Bytes report(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at) + 20);
            EXPECT_EQ(report[0], 0x11);
            EXPECT_EQ(report[1], 0xFF);
            EXPECT_EQ(report[2], 3) << "the controls feature's index";
            EXPECT_EQ(report[3] >> 4, 3) << "set control reporting";
            EXPECT_GE(report[3] & 0x0F, 2) << "never 0 or the kernel driver's 1";
            restored.insert(Bytes(report.begin() + 4, report.begin() + 7));
        }
        if (c.restores) {
            EXPECT_EQ(all.size(), 40u);
            EXPECT_EQ(restored, (std::set<Bytes>{{0x00, 0xC3, 0x02}, {0x00, 0xC4, 0x02}}));
        } else {
            EXPECT_TRUE(all.empty());
            EXPECT_GE(took, DuziHIDPPTerminationHandlers::restoreGrace - 0.1);
        }
    }
}

} // namespace
} // namespace vorn
