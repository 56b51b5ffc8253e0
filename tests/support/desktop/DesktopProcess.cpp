#include "DesktopProcess.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn::test {

DesktopProcess::DesktopProcess(const Start& start) : output_(start.output)
{
    if (start.command.empty()) return;
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<std::string> words = start.command;
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = start.environment;
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string output = start.output.empty() ? std::string("/dev/null") : start.output.string();
    // Said in its log when the program is not there, so the failure that follows can say why.
    const std::string missing = "cannot run " + start.command.front() + " (is it installed?)\n";

    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        ::setpgid(0, 0);
        // A blocked or ignored signal outlives exec: a test program that holds SIGTERM back for
        // itself would otherwise give its servers and apps a deaf ear to stop().
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) ::signal(number, SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1); // the test died before the line above took hold
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, missing.data(), missing.size());
        ::_exit(127);
    }
    // Set from both sides: a stop() right after the fork must already reach the child's group.
    ::setpgid(child, child);
    pid_ = child;
}

DesktopProcess::~DesktopProcess()
{
    stop();
}

bool DesktopProcess::running()
{
    if (pid_ <= 0 || status_) return false;
    return !waitForExit(std::chrono::milliseconds(0));
}

std::optional<int> DesktopProcess::waitForExit(std::chrono::milliseconds timeout)
{
    if (pid_ <= 0 || status_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Seen ended but not yet reaped, so its id (and its group's) cannot be taken by a stranger
        // while what it started, which may outlive it in its group, is ended with it.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void DesktopProcess::stop(std::chrono::milliseconds grace)
{
    if (pid_ <= 0) return;
    if (!status_) {
        ::kill(-pid_, SIGTERM);
        if (!waitForExit(grace)) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
    }
}

bool CommandResult::succeeded() const
{
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

CommandResult runCommand(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout, std::size_t maxOutput)
{
    char pattern[] = "/tmp/vorn-command-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) return {};
    ::close(fd);
    const std::filesystem::path outputFile(pattern);
    CommandResult result;
    {
        DesktopProcess process({command, environment, outputFile});
        result.status = process.waitForExit(timeout);
    }
    std::ifstream in(outputFile, std::ios::binary);
    result.output.resize(maxOutput);
    in.read(result.output.data(), static_cast<std::streamsize>(maxOutput));
    result.output.resize(static_cast<std::size_t>(in.gcount()));
    std::error_code ignored;
    std::filesystem::remove(outputFile, ignored);
    return result;
}

} // namespace vorn::test
