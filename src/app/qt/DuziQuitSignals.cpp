#include "app/qt/DuziQuitSignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};
int gPipe[2] = {-1, -1};
// To the countdown's thread: a signal's number, a 0 byte to stop, or kSavedByte when the quit saved.
int gCountdown[2] = {-1, -1};
constexpr unsigned char kSavedByte = 0xff;

void onQuitSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    ssize_t written = ::write(gPipe[1], &number, 1); // a full pipe drops it: one is enough
    written = ::write(gCountdown[1], &number, 1);
    (void)written;
    errno = saved;
}

// Waits up to `seconds` for a byte on `fd`; the byte, or -1 on time-out.
int readWithin(int fd, double seconds)
{
    struct pollfd entry{fd, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        const int timeout = seconds < 0 ? -1 : static_cast<int>(std::max<long long>(0, left.count()));
        const int ready = ::poll(&entry, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        unsigned char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return 0; // closed: as a stop
    }
}

} // namespace

DuziQuitSignals::DuziQuitSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    if (::pipe2(gCountdown, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(gPipe[0]);
        ::close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    countdown_ = std::thread([this] { countDown(); });
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readSignals(); });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
    // A blocked mask survives fork and exec: a launcher that blocks these signals in the thread it
    // starts programs from would leave a SIGTERM pending, unseen, for as long as the program runs.
    // Unblocked on the main thread, which makes this object, they come here whatever the others block.
    sigset_t quit;
    sigemptyset(&quit);
    for (int signal : kQuitSignals) sigaddset(&quit, signal);
    pthread_sigmask(SIG_UNBLOCK, &quit, nullptr);
}

DuziQuitSignals::~DuziQuitSignals()
{
    if (!notifier_) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
    const unsigned char stop = 0;
    const ssize_t written = ::write(gCountdown[1], &stop, 1);
    (void)written;
    countdown_.join();
    for (int* fds : {gPipe, gCountdown}) {
        ::close(fds[0]);
        ::close(fds[1]);
        fds[0] = fds[1] = -1;
    }
}

void DuziQuitSignals::setOnUnanswered(std::function<void(int, bool)> onUnanswered)
{
    onUnanswered_ = std::move(onUnanswered);
}

void DuziQuitSignals::quitSaved()
{
    if (saved_.exchange(true) || gCountdown[1] < 0) return;
    const ssize_t written = ::write(gCountdown[1], &kSavedByte, 1); // wakes the countdown to look again
    (void)written;
}

void DuziQuitSignals::countDown()
{
    pthread_setname_np(pthread_self(), "vorn.quitwatch");
    int signal = kSavedByte;
    while (signal == kSavedByte) signal = readWithin(gCountdown[0], -1); // a quit not asked for by a signal
    if (signal <= 0) return;
    // Measured from the first signal: further signals do not lengthen the wait, and a stop (this
    // object going) ends it.
    const auto first = std::chrono::steady_clock::now();
    for (;;) {
        const double deadline = !answered_.load() ? unansweredAfter : saved_.load() ? savedQuitEndsBy : unfinishedAfter;
        const double left = deadline - std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
        if (left <= 0) break;
        if (readWithin(gCountdown[0], left) == 0) return;
    }
    if (onUnanswered_) onUnanswered_(signal, saved_.load());
}

void DuziQuitSignals::readSignals()
{
    unsigned char number = 0;
    while (::read(gPipe[0], &number, 1) == 1) {
        answered_.store(true);
        if (onSignal_) onSignal_(number);
    }
}

} // namespace vorn
