// The real program under a private X server: a pending update found by an earlier run is kept while
// it is newer than the running build and forgotten once the running build has caught up with it.
#include "TempFolder.h"
#include "XvfbServer.h"
#include "base/Json.h"
#include "updates/DuziAppVersion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kProgram = std::filesystem::path(VORN_BINARY_DIR) / "vorn";

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(25ms);
    }
    return true;
}

// Runs the program with its own folders and stops it with SIGTERM when it goes.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& root, const std::string& display)
    {
        const std::vector<std::string> environment{
            "DISPLAY=" + display,
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_STATE_HOME=" + (root / "state").string(),
            "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
            "HOME=" + root.string(),
            "QT_QPA_PLATFORM=xcb",
            "PATH=/usr/bin:/bin",
            "LSAN_OPTIONS=suppressions=" + (std::filesystem::path(VORN_SOURCE_DIR) / "tests/app/lsan.supp").string(),
        };
        const std::string out = (root / "output.txt").string();
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> envp;
        for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(kProgram.c_str()), nullptr};
        ::execve(kProgram.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ~RunningProgram()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) != pid_; ++i) std::this_thread::sleep_for(25ms);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
};

TEST(UpdaterProgramEndToEnd, PendingBuildIsKeptOnlyWhileNewer)
{
    if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "the program is not built: " << kProgram;
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    const std::string running = appBuildString();
    struct Case {
        std::string build;
        bool kept;
    };
    const Case cases[] = {{running, false}, {std::to_string(std::stoll(running) + 1), true}};
    for (const Case& c : cases) {
        TempFolder root;
        for (const char* folder : {"config/vorn", "state/vorn", "runtime"}) std::filesystem::create_directories(root.path() / folder);
        ::chmod((root.path() / "runtime").c_str(), 0700);
        const std::filesystem::path defaults = root.path() / "config/vorn/defaults.json";
        std::ofstream(defaults) << R"({"vornUpdatePendingVersion": "9.9.9", "vornUpdatePendingBuild": ")" + c.build + R"("})";
        const std::filesystem::path log = root.path() / "state/vorn/Vorn.log";
        {
            RunningProgram program(root.path(), xvfb.displayName());
            ASSERT_TRUE(waitFor([&] { return readWhole(log).find("started with") != std::string::npos; })) << readWhole(log);
            ASSERT_TRUE(waitFor([&] {
                const auto json = parseJson(readWhole(defaults));
                return json && json->contains("configuration");
            }));
        }
        const auto json = parseJson(readWhole(defaults));
        ASSERT_TRUE(json) << c.build;
        EXPECT_EQ(json->contains("vornUpdatePendingVersion"), c.kept) << c.build;
        EXPECT_EQ(json->contains("vornUpdatePendingBuild"), c.kept) << c.build;
    }
}

} // namespace
} // namespace vorn::test
