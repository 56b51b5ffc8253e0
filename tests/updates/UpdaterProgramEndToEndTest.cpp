// The real program under a private X server: a pending update found by an earlier run is kept while
// it is newer than the running build and forgotten once the running build has caught up with it.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "XvfbServer.h"
#include "base/Json.h"
#include "updates/DuziAppVersion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kProgram = vornProgram();

// A loaded machine may need a while for the first start and its first settings file.
constexpr auto kPatience = kProgramStart;

// Runs the program with its own folders and stops it with SIGTERM when it goes.
class RunningProgram : public RunningVorn {
public:
    RunningProgram(const std::filesystem::path& root, const std::string& display)
        : RunningVorn(Start{{
                                "DISPLAY=" + display,
                                "XDG_CONFIG_HOME=" + (root / "config").string(),
                                "XDG_STATE_HOME=" + (root / "state").string(),
                                "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
                                "HOME=" + root.string(),
                                "QT_QPA_PLATFORM=xcb",
                                "PATH=/usr/bin:/bin",
                                vornLeakSuppressions(),
                            },
                            {},
                            root / "output.txt",
                            root / "state" / "vorn" / "Vorn.log"})
    {
    }
    ~RunningProgram() { stop(5s, 25ms); }
};

TEST(UpdaterProgramEndToEnd, PendingBuildIsKeptOnlyWhileNewer)
{
    VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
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
            ASSERT_TRUE(waitFor([&] { return readWhole(log).find("started with") != std::string::npos; }, kPatience)) << readWhole(log);
            ASSERT_TRUE(waitFor([&] {
                const auto json = parseJson(readWhole(defaults));
                return json && json->contains("configuration");
            }, kPatience));
        }
        const auto json = parseJson(readWhole(defaults));
        ASSERT_TRUE(json) << c.build;
        EXPECT_EQ(json->contains("vornUpdatePendingVersion"), c.kept) << c.build;
        EXPECT_EQ(json->contains("vornUpdatePendingBuild"), c.kept) << c.build;
    }
}

} // namespace
} // namespace vorn::test
