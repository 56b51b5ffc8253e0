#include "RunningVorn.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn::test {

namespace {
// What the program logs once its first ring's warm-up has let go of the main thread.
constexpr const char* kWarmedLine = "first ring prewarmed";
} // namespace

std::filesystem::path vornProgram()
{
    return std::filesystem::path(VORN_BINARY_DIR) / "vorn";
}

std::string vornLeakSuppressions()
{
    return "LSAN_OPTIONS=suppressions=" + (std::filesystem::path(VORN_SOURCE_DIR) / "tests/app/lsan.supp").string();
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout, std::chrono::milliseconds step)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

RunningVorn::RunningVorn(const Start& start)
    : output_(start.output), log_(start.log)
{
    std::error_code missing;
    if (!log_.empty()) logSizeAtStart_ = std::filesystem::file_size(log_, missing);
    if (missing) logSizeAtStart_ = 0;
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    const std::string program = vornProgram().string();
    const std::string output = start.output.string();
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = start.environment;
    // Without a session bus address libdbus would autolaunch a bus by forking a threaded program,
    // and a fork under the udev test bed's preload can copy its lock held by another thread: the
    // child hangs and the program's bus calls with it. A case that wants a bus passes its own.
    const bool hasBus = std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
        return entry.starts_with("DBUS_SESSION_BUS_ADDRESS=");
    });
    if (!hasBus) environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vorn-test-has-no-session-bus");
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1); // the test died before the line above took hold
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

RunningVorn::~RunningVorn()
{
    if (running()) kill();
}

void RunningVorn::signal(int number) const
{
    if (running()) ::kill(pid_, number);
}

void RunningVorn::kill()
{
    ::kill(pid_, SIGKILL);
    killed_ = true;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = status;
}

std::optional<int> RunningVorn::waitForExit(std::chrono::milliseconds timeout, std::chrono::milliseconds step)
{
    if (pid_ <= 0) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        else if (std::chrono::steady_clock::now() >= deadline) break;
        else std::this_thread::sleep_for(step);
    }
    return status_;
}

std::optional<int> RunningVorn::stop(std::chrono::milliseconds timeout, std::chrono::milliseconds step)
{
    if (!running()) return status_;
    signal(SIGTERM);
    if (auto status = waitForExit(timeout, step)) return status;
    kill();
    return std::nullopt;
}

bool RunningVorn::quitCleanly(std::chrono::milliseconds timeout)
{
    // The first ring's warm-up holds the main thread, for seconds in a sanitised build on a busy
    // machine, and a quit signal the main loop does not take up within its grace ends the program the
    // hard way, as it must for a program that hangs. A run that started with rings warms the first
    // one: the clean quit is asked once that is over.
    const std::string log = logSinceStart();
    if (running() && log.find("started with ") != std::string::npos && log.find("started with 0 ring") == std::string::npos)
        waitFor([&] {
            return logSinceStart().find(kWarmedLine) != std::string::npos
                || waitForExit(std::chrono::milliseconds(0)).has_value();
        }, kWarmUp);
    const auto status = stop(timeout);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::string RunningVorn::ending() const
{
    std::string how = "still running";
    if (killed_) how = "killed: it did not end by itself";
    else if (status_ && WIFEXITED(*status_)) how = "exited with status " + std::to_string(WEXITSTATUS(*status_));
    else if (status_ && WIFSIGNALED(*status_)) how = "ended by signal " + std::to_string(WTERMSIG(*status_));
    std::ifstream in(output_);
    const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return how + "\n--- output:\n" + output + "\n--- log:\n" + logSinceStart();
}

std::string RunningVorn::logText() const
{
    std::ifstream in(log_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool RunningVorn::waitForLog(const std::string& text, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds step) const
{
    return waitFor([&] { return logText().find(text) != std::string::npos; }, timeout, step);
}

std::string RunningVorn::logSinceStart() const
{
    std::string text = logText();
    // A shorter file was rotated since the start: all of it is this run's.
    if (text.size() >= logSizeAtStart_) text.erase(0, static_cast<std::size_t>(logSizeAtStart_));
    return text;
}

bool RunningVorn::waitForLogSinceStart(const std::string& text, std::chrono::milliseconds timeout) const
{
    return waitFor([&] { return logSinceStart().find(text) != std::string::npos; }, timeout);
}

bool RunningVorn::waitUntilStarted(std::chrono::milliseconds timeout) const
{
    return waitForLogSinceStart("started with", timeout);
}

bool RunningVorn::waitUntilWarm(std::chrono::milliseconds timeout) const
{
    return waitForLogSinceStart(kWarmedLine, timeout);
}

} // namespace vorn::test
