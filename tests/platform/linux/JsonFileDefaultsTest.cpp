#include "platform/linux/JsonFileDefaults.h"

#include "TemporaryFolder.h"
#include "base/Json.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn;
using vorn::testing::TemporaryFolder;

namespace {

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

TEST(JsonFileDefaults, StandardPathFollowsXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(JsonFileDefaults::standardPath(), "/somewhere/config/vorn/defaults.json");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(JsonFileDefaults::standardPath(), std::filesystem::path(std::getenv("HOME")) / ".config/vorn/defaults.json");
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(JsonFileDefaults, RoundTripsEveryFormThroughTheFile)
{
    TemporaryFolder folder;
    auto file = folder.path() / "nested" / "vorn" / "defaults.json";
    const std::vector<std::uint8_t> bytes{9, 8, 7};
    Json configuration = Json::object({{"rings", Json::array({Json::object({{"name", "Vuda \u2728"}})})}, {"scale", 1.5}});
    {
        JsonFileDefaults defaults{file};
        EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::absent);
        ASSERT_TRUE(defaults.setDocument("configuration", configuration));
        ASSERT_TRUE(defaults.setBool("vorn.renamedDefaultDuzi", true));
        ASSERT_TRUE(defaults.setData("vorn.blob", bytes));
        ASSERT_TRUE(defaults.setString("gone", "soon"));
        ASSERT_TRUE(defaults.remove("gone"));
    }
    EXPECT_FALSE(std::filesystem::exists(JsonFileDefaults::temporaryPath(file)));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // settings are private

    JsonFileDefaults reloaded{file};
    EXPECT_EQ(reloaded.loadReport().outcome, JsonFileDefaults::LoadOutcome::loaded);
    EXPECT_EQ(reloaded.document("configuration"), configuration);
    EXPECT_TRUE(reloaded.flag("vorn.renamedDefaultDuzi"));
    EXPECT_EQ(reloaded.data("vorn.blob"), bytes);
    EXPECT_FALSE(reloaded.contains("gone"));
    auto text = contentsOf(file);
    EXPECT_LT(text.find("\"configuration\""), text.find("\"vorn.renamedDefaultDuzi\"")); // keeps key order
}

TEST(JsonFileDefaults, UnusableFilesAreMovedAsideNeverDropped)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"not JSON", "{\"configuration\": ", "not JSON"},
        {"not an object", "[1, 2]", "not an object"},
        {"too deep", "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}", "too deep"},
        {"invalid UTF-8", "{\"a\":\"\xFF\"}", "not JSON"},
        {"empty", "", "not JSON"},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        auto file = folder.path() / "defaults.json";
        writeFile(file, c.text);
        JsonFileDefaults defaults{file};
        EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::setAside) << c.name;
        EXPECT_NE(defaults.loadReport().reason.find(c.reasonHas), std::string::npos)
            << c.name << ": " << defaults.loadReport().reason;
        EXPECT_EQ(contentsOf(JsonFileDefaults::unreadablePath(file)), c.text) << c.name;
        EXPECT_FALSE(defaults.contains("a"));
        EXPECT_TRUE(defaults.setBool("fresh", true)) << c.name;
        EXPECT_EQ(JsonFileDefaults{file}.boolean("fresh"), true);
    }
}

TEST(JsonFileDefaults, EachUnusableFileIsKeptUnderAFreshNameAndNoEarlierCopyIsReplaced)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    const std::string texts[] = {"first {", "second [", "third \"", "fourth"};
    writeFile(JsonFileDefaults::unreadablePath(file, 2), "made by the user"); // a name in the middle is taken
    const std::filesystem::path expected[] = {JsonFileDefaults::unreadablePath(file),
                                              JsonFileDefaults::unreadablePath(file, 1),
                                              JsonFileDefaults::unreadablePath(file, 3),
                                              JsonFileDefaults::unreadablePath(file, 4)};
    for (std::size_t i = 0; i < 4; ++i) {
        writeFile(file, texts[i]);
        JsonFileDefaults defaults{file};
        EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::setAside) << i;
        EXPECT_EQ(defaults.loadReport().setAsideAs, expected[i]) << i;
        EXPECT_FALSE(std::filesystem::exists(file)) << i;
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(contentsOf(expected[i]), texts[i]) << i;
    EXPECT_EQ(contentsOf(JsonFileDefaults::unreadablePath(file, 2)), "made by the user");
}

TEST(JsonFileDefaults, RefusesAnOversizedFileBeforeReadingIt)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << "{}";
    }
    std::filesystem::resize_file(file, JsonFileDefaults::kMaxFileBytes + 1); // sparse, cheap
    JsonFileDefaults defaults{file};
    EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::setAside);
    EXPECT_NE(defaults.loadReport().reason.find("64 MiB"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(JsonFileDefaults::unreadablePath(file)), JsonFileDefaults::kMaxFileBytes + 1);

    // Nor does it write a file it could not read back.
    EXPECT_FALSE(defaults.setString("huge", std::string(JsonFileDefaults::kMaxFileBytes, 'x')));
    EXPECT_NE(defaults.lastWriteError().find("64 MiB"), std::string::npos);
    EXPECT_FALSE(defaults.contains("huge"));
}

TEST(JsonFileDefaults, ASaveItCouldNotReadBackIsRefusedLoggedAndChangesNothing)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    JsonFileDefaults defaults{file};
    ASSERT_TRUE(defaults.setString("k", "old"));
    const std::string before = contentsOf(file);
    std::vector<std::string> logged;
    defaults.setFailureLog([&](const std::string& line) { logged.push_back(line); });

    // One byte short of the cap as a value: with the key and the quotes the file would pass it.
    const std::string huge(JsonFileDefaults::kMaxFileBytes - 1, 'x');
    EXPECT_FALSE(defaults.setString("added", huge));
    EXPECT_FALSE(defaults.setString("k", huge));
    EXPECT_FALSE(defaults.contains("added"));
    EXPECT_EQ(defaults.string("k"), "old");
    EXPECT_EQ(contentsOf(file), before);
    EXPECT_FALSE(std::filesystem::exists(JsonFileDefaults::temporaryPath(file)));
    ASSERT_EQ(logged.size(), 2u);
    for (const auto& line : logged) EXPECT_NE(line.find("64 MiB"), std::string::npos) << line;
    EXPECT_NE(defaults.lastWriteError().find("64 MiB"), std::string::npos);

    // The store goes on working, and a successful write logs nothing.
    EXPECT_TRUE(defaults.setString("k", "new"));
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "new");
}

TEST(JsonFileDefaults, FailedWritesChangeNothingAndSayWhy)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    JsonFileDefaults defaults{file};
    ASSERT_TRUE(defaults.setString("k", "old"));
    // A folder where the temporary file must go makes every write fail, even for root.
    std::filesystem::create_directory(JsonFileDefaults::temporaryPath(file));
    EXPECT_FALSE(defaults.setString("k", "new"));
    EXPECT_FALSE(defaults.setString("added", "x"));
    EXPECT_FALSE(defaults.remove("k"));
    EXPECT_FALSE(defaults.contains("added"));
    EXPECT_NE(defaults.lastWriteError().find("defaults.json.tmp"), std::string::npos) << defaults.lastWriteError();
    EXPECT_EQ(defaults.string("k"), "old");
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "old");
    std::filesystem::remove(JsonFileDefaults::temporaryPath(file));
    EXPECT_FALSE(defaults.setNumber("n", std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(defaults.setString("k", "new"));
    EXPECT_TRUE(defaults.lastWriteError().empty());
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "new");

    // Whatever lies under the temporary name (a killed writer's leftover, a link) is replaced, not
    // written through.
    auto victim = folder.path() / "victim";
    writeFile(victim, "untouched");
    std::filesystem::create_symlink(victim, JsonFileDefaults::temporaryPath(file));
    EXPECT_TRUE(defaults.setString("k", "newer"));
    EXPECT_EQ(contentsOf(victim), "untouched");
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "newer");
}

TEST(JsonFileDefaults, AFileThatCannotBeMovedAsideIsLeftAloneAndWritesAreRefused)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    writeFile(file, "{\"kept\": tru");
    // Every name a set-aside copy may take is in use already (the first by a folder).
    std::filesystem::create_directories(JsonFileDefaults::unreadablePath(file) / "occupied");
    for (unsigned n = 1; n < JsonFileDefaults::kMaxUnreadableCopies; ++n)
        writeFile(JsonFileDefaults::unreadablePath(file, n), "earlier");
    JsonFileDefaults defaults{file};
    EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::stuck);
    EXPECT_NE(defaults.loadReport().reason.find("not JSON"), std::string::npos) << defaults.loadReport().reason;
    EXPECT_NE(defaults.loadReport().reason.find("is taken"), std::string::npos) << defaults.loadReport().reason;
    EXPECT_EQ(contentsOf(JsonFileDefaults::unreadablePath(file, 999)), "earlier");
    EXPECT_FALSE(defaults.setBool("other", true)); // would otherwise replace the user's file
    EXPECT_EQ(contentsOf(file), "{\"kept\": tru");
}

// A writer killed at random moments must always leave a file that loads, holding either the state
// before or after the interrupted write.
TEST(JsonFileDefaults, SurvivesBeingKilledMidWrite)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    auto payloadFor = [](std::int64_t n) { return std::string(static_cast<std::size_t>(50'000 + n % 7 * 20'000), 'a' + n % 26); };
    {
        JsonFileDefaults first{file};
        ASSERT_TRUE(first.setDocument("doc", Json::object({{"n", 0}, {"payload", payloadFor(0)}})));
    }
    std::mt19937 random{12345};
    std::int64_t lastSeen = 0;
    for (int round = 0; round < 50; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            JsonFileDefaults writer{file};
            auto n = writer.document("doc").value_or(Json::object())["n"].get<std::int64_t>();
            for (;;) {
                ++n;
                if (!writer.setDocument("doc", Json::object({{"n", n}, {"payload", payloadFor(n)}}))) ::_exit(3);
                if (ready[1] >= 0) { // tell the parent that one write is done, then keep going
                    char done = 1;
                    if (::write(ready[1], &done, 1) != 1) ::_exit(4);
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        char done = 0;
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << status;

        JsonFileDefaults reader{file};
        ASSERT_EQ(reader.loadReport().outcome, JsonFileDefaults::LoadOutcome::loaded)
            << "round " << round << ": " << reader.loadReport().reason;
        auto doc = reader.document("doc");
        ASSERT_TRUE(doc);
        auto n = (*doc)["n"].get<std::int64_t>();
        EXPECT_GT(n, lastSeen); // the writer finished at least one write before it was killed
        EXPECT_EQ((*doc)["payload"], payloadFor(n)) << "torn document in round " << round;
        lastSeen = n;
    }
    EXPECT_FALSE(std::filesystem::exists(JsonFileDefaults::unreadablePath(file)));
}
