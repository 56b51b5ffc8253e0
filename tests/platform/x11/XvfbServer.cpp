/*
 * Runs Xvfb as a child process, and runs Qt's event loop for tests that wait on it. The
 * constructor blocks until the child has written its display number into a pipe, and leaves either
 * a display name or a failure text. The destructor ends the child and reaps it.
 */
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace vorn::test {

XvfbServer::XvfbServer() : XvfbServer(std::vector<std::string>{"-screen", "0", "1024x768x24"}) {}

XvfbServer::XvfbServer(const std::vector<std::string>& screenArguments)
{
    int pipeFds[2];
    // A plain pipe stays open across exec, which the child needs: it gets the descriptor's number
    // as an argument.
    if (pipe(pipeFds) != 0) {
        failure_ = "pipe failed";
        return;
    }
    // The arguments are made before forking: the child of a threaded process must not allocate.
    std::vector<std::string> words{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp"};
    words.insert(words.end(), screenArguments.begin(), screenArguments.end());
    words.emplace_back("-noreset");
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, which must not change from here on.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        failure_ = "fork failed";
        close(pipeFds[0]);
        close(pipeFds[1]);
        return;
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id shows that case.
        if (getppid() != parent) _exit(1);
        close(pipeFds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With the parent's write end closed, a child that dies or fails to exec gives end of file at
    // once, not a wait of 20 s.
    close(pipeFds[1]);
    std::string number;
    pollfd waiter{pipeFds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (poll(&waiter, 1, 200) <= 0) continue;
        char c = 0;
        const ssize_t got = read(pipeFds[0], &c, 1);
        if (got <= 0) break;
        if (c == '\n') {
            // The bytes "9" and newline give ":9"; without the newline the number might be
            // incomplete and is not used.
            name_ = ":" + number;
            break;
        }
        number.push_back(c);
    }
    close(pipeFds[0]);
    if (name_.empty()) failure_ = "Xvfb did not report a display (is it installed?)";
}

XvfbServer::~XvfbServer()
{
    // After a failed pipe or fork pid_ is -1, and kill(-1) would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // 100 looks 20 ms apart give the server about 2 s to end by itself.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    ensureCoreApplication();
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            // A main thread held up (a warm-up, a loaded machine) may pass the time without having
            // handled what arrived meanwhile: that gets one more turn before giving up.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void pumpFor(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}

} // namespace vorn::test
