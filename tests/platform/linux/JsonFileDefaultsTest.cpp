/*
 * Exercises the settings store that keeps all its keys in one JSON file. The constructor loads the
 * file and reports whether it was absent, loaded, set aside as unusable, or stuck because it could
 * not be moved. A changed value is on disk when its setter returns true, and a failed write leaves
 * memory and file as they were. The tests work in temporary folders and confirm results by opening
 * another store on the same path or by reading the raw bytes; two of them fork real processes to
 * interrupt or overlap writes.
 */
#include "platform/linux/JsonFileDefaults.h"

#include "TemporaryFolder.h"
#include "base/Json.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn;
using vorn::testing::TemporaryFolder;

namespace {

// Reads the raw bytes without going through the store. A missing file gives an empty string, the
// same as an empty file.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes directly, bypassing the store's checks and its temporary file, to plant whatever a test
// wants to be found. The stream closes on return, so the text is in place before a store opens the
// path.
void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The names in the file's folder other than the file's own: what a write left behind.
std::vector<std::string> besideTheFile(const std::filesystem::path& file)
{
    std::vector<std::string> names;
    // The folder is listed in no set order, so a caller that compares several names has to sort
    // them first.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename() != file.filename()) names.push_back(entry.path().filename().string());
    return names;
}

// Tells whether a file was replaced: a save puts a new file in place of the old one, which changes
// the inode number. lstat looks at a link itself, not its target, and 0 stands for a failed
// lookup.
ino_t inodeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

TEST(JsonFileDefaults, StandardPathFollowsXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, since the pointer from getenv may not stay valid once the
    // variable changes.
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(JsonFileDefaults::standardPath(), "/somewhere/config/vorn/defaults.json");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    // A relative value is treated as unset, so the path falls back to .config under HOME. HOME
    // must be set for this line to work.
    EXPECT_EQ(JsonFileDefaults::standardPath(), std::filesystem::path(std::getenv("HOME")) / ".config/vorn/defaults.json");
    // The environment is shared by the whole process, so the variable is put back, or unset again
    // if it was not there.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(JsonFileDefaults, RoundTripsEveryFormThroughTheFile)
{
    TemporaryFolder folder;
    // Neither "nested" nor "vorn" exists yet, so the first save has to create the folders as well
    // as the file.
    auto file = folder.path() / "nested" / "vorn" / "defaults.json";
    const std::vector<std::uint8_t> bytes{9, 8, 7};
    Json configuration = Json::object({{"rings", Json::array({Json::object({{"name", "Vuda \u2728"}})})}, {"scale", 1.5}});
    {
        // The store lives only in this block, so the values read further down can only have come
        // from the file.
        JsonFileDefaults defaults{file};
        EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::absent);
        ASSERT_TRUE(defaults.setDocument("configuration", configuration));
        ASSERT_TRUE(defaults.setBool("vorn.renamedDefaultDuzi", true));
        ASSERT_TRUE(defaults.setData("vorn.blob", bytes));
        ASSERT_TRUE(defaults.setString("gone", "soon"));
        ASSERT_TRUE(defaults.remove("gone"));
    }
    // A finished save leaves no temporary file behind.
    EXPECT_TRUE(besideTheFile(file).empty());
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
    // The third text is well-formed JSON nested 300 arrays deep and is still refused, for its
    // depth. An empty file counts as not JSON, unlike a missing one, which is merely absent.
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
        // The copy must equal the original byte for byte, so that a user can still repair it by
        // hand.
        EXPECT_EQ(contentsOf(JsonFileDefaults::unreadablePath(file)), c.text) << c.name;
        EXPECT_FALSE(defaults.contains("a"));
        // With the bad file out of the way the store starts empty and takes writes again, at the
        // original path.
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
    // The search takes the first free name. The plain name goes first, then 1; number 2 is in use,
    // so the third file gets 3 and the fourth gets 4.
    const std::filesystem::path expected[] = {JsonFileDefaults::unreadablePath(file),
                                              JsonFileDefaults::unreadablePath(file, 1),
                                              JsonFileDefaults::unreadablePath(file, 3),
                                              JsonFileDefaults::unreadablePath(file, 4)};
    for (std::size_t i = 0; i < 4; ++i) {
        writeFile(file, texts[i]);
        JsonFileDefaults defaults{file};
        EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::setAside) << i;
        EXPECT_EQ(defaults.loadReport().setAsideAs, expected[i]) << i;
        // The file was moved, not copied, so its own path is free for the next round.
        EXPECT_FALSE(std::filesystem::exists(file)) << i;
    }
    // Compared only after all four rounds, so a later move that overwrote an earlier copy would be
    // caught.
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
    // Growing the file pads it with zero bytes, which would not parse either. The reason checked
    // below names the size and not the syntax, which shows that the size is tested first.
    std::filesystem::resize_file(file, JsonFileDefaults::kMaxFileBytes + 1); // sparse, cheap
    JsonFileDefaults defaults{file};
    EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::setAside);
    EXPECT_NE(defaults.loadReport().reason.find("64 MiB"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(JsonFileDefaults::unreadablePath(file)), JsonFileDefaults::kMaxFileBytes + 1);

    // Nor does it write a file it could not read back.
    EXPECT_FALSE(defaults.setString("huge", std::string(JsonFileDefaults::kMaxFileBytes, 'x')));
    EXPECT_NE(defaults.lastWriteError().find("64 MiB"), std::string::npos);
    // A refused value must not stay in memory either, or the store would answer with something the
    // file does not hold.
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
    // The callback keeps a reference to the vector, so each failed save can be counted as it
    // happens.
    defaults.setFailureLog([&](const std::string& line) { logged.push_back(line); });

    // One byte short of the cap as a value: with the key and the quotes the file would pass it.
    const std::string huge(JsonFileDefaults::kMaxFileBytes - 1, 'x');
    // Two paths are tried: a new key, which must not appear, and an existing one, which must keep
    // its old value.
    EXPECT_FALSE(defaults.setString("added", huge));
    EXPECT_FALSE(defaults.setString("k", huge));
    EXPECT_FALSE(defaults.contains("added"));
    EXPECT_EQ(defaults.string("k"), "old");
    EXPECT_EQ(contentsOf(file), before);
    EXPECT_TRUE(besideTheFile(file).empty());
    // One line for each refused save, no more.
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
    // A folder in place of the file makes every write fail, even for root (a file is never renamed
    // over a folder); the file itself waits aside meanwhile.
    const auto aside = folder.path() / "aside";
    // The good file is kept under another name, so the later part of the test can put it back and
    // see that the failed writes did not touch it.
    std::filesystem::rename(file, aside);
    std::filesystem::create_directories(file / "occupied");
    EXPECT_FALSE(defaults.setString("k", "new"));
    EXPECT_FALSE(defaults.setString("added", "x"));
    EXPECT_FALSE(defaults.remove("k"));
    EXPECT_FALSE(defaults.contains("added"));
    // The message joins the file's name with the system's own text for the error, which tells the
    // user what stands in the way.
    EXPECT_NE(defaults.lastWriteError().find("defaults.json: Is a directory"), std::string::npos)
        << defaults.lastWriteError();
    // The store still answers with the old value although its file is gone for the moment: memory
    // changes only after a write succeeds.
    EXPECT_EQ(defaults.string("k"), "old");
    std::filesystem::remove_all(file);
    std::filesystem::rename(aside, file);
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "old");
    // Infinity has no JSON form, so this is refused even though the file is writable again.
    EXPECT_FALSE(defaults.setNumber("n", std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(defaults.setString("k", "new"));
    // A successful write clears the last error, so an empty text means the latest write went
    // through.
    EXPECT_TRUE(defaults.lastWriteError().empty());
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "new");

    // Whatever lies under the temporary name (a killed writer's leftover, a link) is replaced, not
    // written through.
    auto victim = folder.path() / "victim";
    writeFile(victim, "untouched");
    // A save that opened this fixed name for writing would follow the link and overwrite the
    // victim file.
    std::filesystem::create_symlink(victim, folder.path() / "defaults.json.tmp");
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
    // The plain name is number 0, already blocked by the folder, so the loop starts at 1 and fills
    // the rest up to the limit.
    for (unsigned n = 1; n < JsonFileDefaults::kMaxUnreadableCopies; ++n)
        writeFile(JsonFileDefaults::unreadablePath(file, n), "earlier");
    JsonFileDefaults defaults{file};
    EXPECT_EQ(defaults.loadReport().outcome, JsonFileDefaults::LoadOutcome::stuck);
    // The reason has to carry both halves: why the file could not be used and why it could not be
    // moved.
    EXPECT_NE(defaults.loadReport().reason.find("not JSON"), std::string::npos) << defaults.loadReport().reason;
    EXPECT_NE(defaults.loadReport().reason.find("is taken"), std::string::npos) << defaults.loadReport().reason;
    EXPECT_EQ(contentsOf(JsonFileDefaults::unreadablePath(file, 999)), "earlier");
    EXPECT_FALSE(defaults.setBool("other", true)); // would otherwise replace the user's file
    // The broken file is still the user's only copy, so it stays where it is, unchanged.
    EXPECT_EQ(contentsOf(file), "{\"kept\": tru");
}

// A writer killed at random moments must always leave a file that loads, holding either the state
// before or after the interrupted write.
TEST(JsonFileDefaults, SurvivesBeingKilledMidWrite)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    // Size and letter both follow from n, so a mix of two saves cannot pass as either one. For n =
    // 8 the size is 50,000 + 1 x 20,000 = 70,000 and the letter is "i". The sizes run from 50,000
    // to 170,000 bytes, which gives a kill time to land inside a write.
    auto payloadFor = [](std::int64_t n) { return std::string(static_cast<std::size_t>(50'000 + n % 7 * 20'000), 'a' + n % 26); };
    {
        JsonFileDefaults first{file};
        ASSERT_TRUE(first.setDocument("doc", Json::object({{"n", 0}, {"payload", payloadFor(0)}})));
    }
    // The fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on the scheduler.
    std::mt19937 random{12345};
    std::int64_t lastSeen = 0;
    for (int round = 0; round < 50; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must leave only through _exit or the signal. Returning would run the rest of
        // the tests, and the parent's cleanup, a second time.
        if (child == 0) {
            ::close(ready[0]);
            JsonFileDefaults writer{file};
            // The count goes on from what the file holds, so n keeps rising from round to round.
            auto n = writer.document("doc").value_or(Json::object())["n"].get<std::int64_t>();
            for (;;) {
                ++n;
                if (!writer.setDocument("doc", Json::object({{"n", n}, {"payload", payloadFor(n)}}))) ::_exit(3);
                // The byte is sent once, after the first full save; the descriptor is then closed
                // and set to -1 so that later turns skip this step.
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
        // Waits until one save is complete, so a kill with no delay still finds progress. The
        // parent has closed its own write end, so a child that dies early makes this read return 0
        // instead of blocking forever.
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Death by signal shows that the child was still saving when it was killed; its own exit
        // codes, 3 for a refused save and 4 for a failed pipe write, would fail here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << status;

        JsonFileDefaults reader{file};
        ASSERT_EQ(reader.loadReport().outcome, JsonFileDefaults::LoadOutcome::loaded)
            << "round " << round << ": " << reader.loadReport().reason;
        auto doc = reader.document("doc");
        ASSERT_TRUE(doc);
        auto n = (*doc)["n"].get<std::int64_t>();
        EXPECT_GT(n, lastSeen); // the writer finished at least one write before it was killed
        // The payload is rebuilt from the n that was read, so the two must come from the same
        // save.
        EXPECT_EQ((*doc)["payload"], payloadFor(n)) << "torn document in round " << round;
        lastSeen = n;
    }
    // In none of the rounds was the file found unusable and set aside.
    EXPECT_FALSE(std::filesystem::exists(JsonFileDefaults::unreadablePath(file)));
}

TEST(JsonFileDefaults, TwoWritersOfOneFileNeverCollide)
{
    // Two programs saving the same file at once (a second start that ran beside the first) each
    // take their own temporary name: every save succeeds and the file always loads. Leftovers of
    // killed writers (and the fixed name of earlier versions) are removed at the next start, a
    // save in progress is not, and a folder at the old fixed name is left alone.
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    std::filesystem::create_directory(folder.path() / "defaults.json.tmp-inway");
    // Both stores open before the file exists, so neither starts with the other's values.
    JsonFileDefaults first{file};
    JsonFileDefaults second{file};
    for (int round = 0; round < 200; ++round) {
        // The value differs in every round; a repeated one would be skipped as already stored and
        // no write would take place.
        const std::string value = std::string(static_cast<std::size_t>(1000 + round), 'a' + round % 26);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves through a forked copy of the second store, so the parent's copy does not
        // change, and the exit code is the only way the result comes back.
        if (child == 0) ::_exit(second.setString("b", value) ? 0 : 1);
        // Runs while the child may be saving the same file; this overlap is what the loop is for.
        EXPECT_TRUE(first.setString("a", value)) << first.lastWriteError();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_EQ(JsonFileDefaults{file}.loadReport().outcome, JsonFileDefaults::LoadOutcome::loaded);

    const auto abandoned = folder.path() / "defaults.json.tmp-a1b2c3";
    const auto earlier = folder.path() / "defaults.json.tmp";
    const auto inProgress = folder.path() / "defaults.json.tmp-x9y8z7";
    const auto usersOwn = folder.path() / "defaults.json.backup";
    for (const auto& path : {abandoned, earlier, inProgress, usersOwn}) {
        writeFile(path, "{}");
        // All four files are dated an hour back, leaving the access time as it is, so age alone
        // cannot explain which of them survive.
        const struct timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    }
    // An exclusive lock marks the file as a save still under way. The lock goes with the
    // descriptor, so the descriptor has to stay open until the restarted store has done its
    // cleaning in the constructor.
    const int writer = ::open(inProgress.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    JsonFileDefaults restarted{file};
    ::close(writer);
    std::vector<std::string> left = besideTheFile(file);
    std::sort(left.begin(), left.end());
    // Three names remain: the backup, which is not a temporary name, the folder, and the locked
    // file. The unlocked leftover and the old fixed name are gone.
    EXPECT_EQ(left, (std::vector<std::string>{"defaults.json.backup", "defaults.json.tmp-inway", "defaults.json.tmp-x9y8z7"}));
}

TEST(JsonFileDefaults, ALinkedFileIsWrittenThroughItsLinkAndStaysALink)
{
    // Dotfile managers keep the settings elsewhere and link them in, sometimes through a chain of
    // relative links; every save reaches the file at the end of the chain, atomically beside it.
    TemporaryFolder folder;
    const auto store = folder.path() / "dotfiles" / "vorn";
    const auto config = folder.path() / "config" / "vorn";
    std::filesystem::create_directories(store);
    std::filesystem::create_directories(config);
    const auto target = store / "defaults.json";
    writeFile(target, "{\"k\": \"old\"}\n");
    // A relative target is resolved from the folder that holds the link, so two steps up from
    // config/vorn lead to the temporary folder itself.
    std::filesystem::create_symlink("../../dotfiles/vorn/defaults.json", config / "middle.json");
    const auto file = config / "defaults.json";
    std::filesystem::create_symlink("middle.json", file);

    JsonFileDefaults defaults{file};
    EXPECT_EQ(defaults.string("k"), "old");
    ASSERT_TRUE(defaults.setString("k", "new")) << defaults.lastWriteError();
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // the real settings out of date.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(std::filesystem::is_symlink(config / "middle.json"));
    EXPECT_EQ(JsonFileDefaults{target}.string("k"), "new");
    EXPECT_EQ(JsonFileDefaults{file}.string("k"), "new");
    // The folder of the real file is clean too: the temporary file is made there, so that the
    // final rename stays within one folder.
    EXPECT_TRUE(besideTheFile(target).empty());

    // A loop of links is refused in words and nothing is written.
    const auto loop = config / "loop.json";
    // Opened before the link exists, so the loop is met by the save and not by the load.
    JsonFileDefaults looped{loop};
    std::filesystem::create_symlink("loop.json", loop);
    EXPECT_FALSE(looped.setString("k", "x"));
    EXPECT_NE(looped.lastWriteError().find("symbolic links"), std::string::npos) << looped.lastWriteError();
}

TEST(JsonFileDefaults, SettingWhatIsAlreadyStoredWritesNothing)
{
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.json";
    JsonFileDefaults defaults{file};
    ASSERT_TRUE(defaults.setDocument("configuration", Json::object({{"scale", 1.5}})));
    ASSERT_TRUE(defaults.setBool("vorn.appRingsDecided", true));
    // Taken after both saves, as the mark that the unchanged calls below must leave in place.
    const ino_t written = inodeOf(file);
    EXPECT_TRUE(defaults.setDocument("configuration", Json::object({{"scale", 1.5}})));
    EXPECT_TRUE(defaults.setBool("vorn.appRingsDecided", true));
    // Removing a key that is not there succeeds, and it too writes nothing.
    EXPECT_TRUE(defaults.remove("absent"));
    EXPECT_EQ(inodeOf(file), written);
    // A real change must give a new inode, which proves that the comparison above would have
    // noticed a write.
    EXPECT_TRUE(defaults.setBool("vorn.appRingsDecided", false));
    EXPECT_NE(inodeOf(file), written);
}
