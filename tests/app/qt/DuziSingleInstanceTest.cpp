// One program per user: nobody else's listener is taken for it, nothing at the socket's name is
// destroyed, held connections never close the listener, and a removed socket is made again.

#include <gtest/gtest.h>

#include "app/qt/DuziSingleInstance.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorn {
namespace {

constexpr uid_t kOtherUser = 65534; // nobody

void ensureCoreApplication()
{
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Runs the event loop until `done` or `seconds` have passed; answers `done()`.
bool runUntil(const std::function<bool()>& done, double seconds = 5)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-instance-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Connects to `path` from raw sockets (usable in a forked child); -1 when refused.
int connectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Listening {
    explicit Listening(const std::string& path) : instance(path)
    {
        instance.setLog([this](const std::string& line) { log += line + "\n"; });
    }
    DuziSingleInstance instance;
    std::string log;
    int reopened = 0;
    bool listen() { return instance.listen([this] { ++reopened; }); }
};

// A second start in a child process, as the program makes it: true when it handed over.
bool secondStartHandsOver(const std::string& path, int& reopened)
{
    const int before = reopened;
    bool handed = false;
    // The hand-over waits for the running one to hang up, so it runs beside the event loop.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = connectTo(path);
        if (fd < 0) ::_exit(1);
        if (::write(fd, "reopen\n", 7) != 7) ::_exit(2);
        char byte;
        ::_exit(::read(fd, &byte, 1) == 0 ? 0 : 3); // the running one hangs up after reading
    }
    int status = -1;
    runUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5);
    handed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    runUntil([&] { return reopened > before; }, 1);
    return handed && reopened == before + 1;
}

TEST(DuziSingleInstance, ThePrivateFolderIsTheUsersOwnAndNothingElseIsTakenForIt)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& first)> arrange;
        int usedName; // 1: "vorn-<uid>", 2: "vorn-<uid>-2"
    };
    const Case cases[] = {
        {"nothing there yet", [](const auto&) {}, 1},
        {"the user's own folder, left open to others", [](const auto& first) {
             std::filesystem::create_directory(first);
             ::chmod(first.c_str(), 0777);
         }, 1},
        {"a regular file", [](const auto& first) { std::ofstream(first) << "someone's"; }, 2},
        {"another user's folder", [](const auto& first) {
             std::filesystem::create_directory(first);
             ASSERT_EQ(::chown(first.c_str(), kOtherUser, kOtherUser), 0);
         }, 2},
        {"a link to a folder of the user's", [](const auto& first) {
             std::filesystem::create_directory(first.string() + "-target");
             std::filesystem::create_directory_symlink(first.string() + "-target", first);
         }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder base;
        const std::filesystem::path first = base.path() / ("vorn-" + std::to_string(::getuid()));
        c.arrange(first);
        const bool fileBefore = std::filesystem::is_regular_file(first);
        std::string why;
        const auto folder = DuziSingleInstance::privateFolder(base.path().string(), &why);
        ASSERT_TRUE(folder) << why;
        EXPECT_EQ(*folder, c.usedName == 1 ? first.string() : first.string() + "-2");
        struct stat info {};
        ASSERT_EQ(::lstat(folder->c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::getuid());
        if (fileBefore) EXPECT_TRUE(std::filesystem::is_regular_file(first)); // left alone
    }
}

TEST(DuziSingleInstance, WhatLiesAtTheSocketsNameIsLeftAloneAndTheNextNameIsUsed)
{
    ensureCoreApplication();
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> arrange;
        const char* logged;
    };
    const Case cases[] = {
        {"a regular file", [](const auto& path) { std::ofstream(path) << "mine"; }, "is a regular file"},
        {"a folder", [](const auto& path) { std::filesystem::create_directories(path / "inside"); }, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        const auto path = folder.path() / "vorn.socket";
        c.arrange(path);
        Listening first(path.string());
        ASSERT_TRUE(first.listen()) << first.instance.failure();
        EXPECT_EQ(first.instance.socketPath(), (folder.path() / "vorn-2.socket").string());
        EXPECT_NE(first.log.find(path.string() + " " + c.logged), std::string::npos) << first.log;
        EXPECT_TRUE(std::filesystem::exists(path) && !std::filesystem::is_socket(path));

        // A second start passes over the same thing, finds the running one under the next name and
        // hands over (its wait for the hang-up ends at its time-out here, as both share one thread).
        DuziSingleInstance second(path.string());
        EXPECT_TRUE(second.handOverToRunning(300));
        EXPECT_EQ(second.socketPath(), first.instance.socketPath());
        EXPECT_TRUE(runUntil([&] { return first.reopened == 1; }));
    }
}

TEST(DuziSingleInstance, AnotherUsersListenerIsNeverTakenForTheRunningProgram)
{
    ensureCoreApplication();
    Folder folder;
    ::chmod(folder.path().c_str(), 0777);
    const auto path = (folder.path() / "vorn.socket").string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) ::_exit(2);
        ::chmod(path.c_str(), 0777);
        char go = 1;
        (void)!::write(ready[1], &go, 1);
        for (;;) {
            const int peer = ::accept(fd, nullptr, nullptr);
            if (peer >= 0) ::close(peer);
        }
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    // A socket file of another user is passed over by its owner alone.
    Listening start(path);
    EXPECT_FALSE(start.instance.handOverToRunning(500));
    EXPECT_NE(start.log.find("is a socket of another user (uid 65534)"), std::string::npos) << start.log;
    // Given to this user, it is still answered by a stranger: the peer's own id tells.
    ASSERT_EQ(::chown(path.c_str(), ::getuid(), ::getgid()), 0);
    Listening again(path);
    EXPECT_FALSE(again.instance.handOverToRunning(500));
    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, nullptr, 0);
    EXPECT_NE(again.log.find("belongs to user 65534"), std::string::npos) << again.log;

    // And the other way: a connection from another user gets no hearing.
    Folder open;
    ::chmod(open.path().c_str(), 0777);
    Listening running((open.path() / "vorn.socket").string());
    ASSERT_TRUE(running.listen());
    ::chmod(running.instance.socketPath().c_str(), 0777);
    const pid_t caller = ::fork();
    if (caller == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
        const int fd = connectTo(running.instance.socketPath());
        if (fd < 0) ::_exit(2);
        (void)!::write(fd, "reopen\n", 7);
        ::usleep(300'000);
        ::_exit(0);
    }
    int status = 0;
    runUntil([&] { return ::waitpid(caller, &status, WNOHANG) == caller; });
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(running.reopened, 0);
    EXPECT_NE(running.log.find("a connection from user 65534 was refused"), std::string::npos) << running.log;
}

TEST(DuziSingleInstance, HeldConnectionsAndSpentDescriptorsNeverCloseTheListener)
{
    ensureCoreApplication();
    Folder folder;
    Listening running((folder.path() / "vorn.socket").string());
    ASSERT_TRUE(running.listen());
    const std::string path = running.instance.socketPath();

    // Someone holds 1,100 idle connections (in a child, with descriptors to spare), while this
    // process runs under a usual limit of 256.
    rlimit saved {};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::setrlimit(RLIMIT_NOFILE, &saved);
        int made = 0;
        for (int i = 0; i < 1100; ++i) made += connectTo(path) >= 0 ? 1 : 0;
        char count = made == 1100 ? 1 : 0;
        (void)!::write(held[1], &count, 1);
        ::pause();
        ::_exit(0);
    }
    char count = 0;
    runUntil([&] {
        pollfd p{held[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }, 30);
    ASSERT_EQ(::read(held[0], &count, 1), 1);
    EXPECT_EQ(count, 1) << "the child could not make its connections";
    EXPECT_TRUE(secondStartHandsOver(path, running.reopened)) << running.log;

    // Every descriptor of this process spent: a caller is turned away, the listener stays.
    std::vector<int> spent;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) spent.push_back(fd);
    const pid_t caller = ::fork();
    if (caller == 0) {
        ::setrlimit(RLIMIT_NOFILE, &saved); // the child starts with this process's spent table
        ::_exit(connectTo(path) >= 0 ? 0 : 1);
    }
    runUntil([&] { return ::waitpid(caller, nullptr, WNOHANG) == caller; });
    runUntil([] { return false; }, 0.3);
    for (const int fd : spent) ::close(fd);
    EXPECT_NE(running.log.find("out of file descriptors"), std::string::npos) << running.log;
    EXPECT_TRUE(std::filesystem::is_socket(path));
    EXPECT_TRUE(secondStartHandsOver(path, running.reopened)) << running.log;

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(DuziSingleInstance, ARemovedSocketIsMadeAgain)
{
    ensureCoreApplication();
    Folder folder;
    Listening running((folder.path() / "vorn.socket").string());
    ASSERT_TRUE(running.listen());
    const std::string path = running.instance.socketPath();
    std::filesystem::remove(path);
    EXPECT_TRUE(runUntil([&] { return std::filesystem::is_socket(path); })) << running.log;
    EXPECT_NE(running.log.find("was removed; it was made again"), std::string::npos) << running.log;
    EXPECT_TRUE(secondStartHandsOver(path, running.reopened));
}

} // namespace
} // namespace vorn
