/*
 * Exercises the log file on real folders: creation on the first line, the fallback descriptor,
 * ordering across threads, rotation, and the text put together for reading the log back. Lines are
 * handed over with logLine, and the tests call flush before they look at the disk, since only then
 * is the written state certain. Several tests write the current or previous file themselves, to
 * set exact sizes and contents without logging that much. The last test covers the default folder,
 * which depends on XDG_STATE_HOME.
 */
#include "diagnostics/DuziLogFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vorn {
namespace {

using test::readWhole;
using test::writeWhole;

// Splits as getline does: the line feeds are dropped, empty text gives no lines, and a last line
// without a line feed still counts.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// The mask removes the file type bits. The zeroed struct makes a failed stat come out as 0, which
// cannot pass for 0600.
mode_t permissionsOf(const std::filesystem::path& path)
{
    struct stat info{};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class DuziLogFileTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    // Declared after temp because its initialiser uses it, and members are initialised in order of
    // declaration. The fixture does not create this folder; tests that write into it beforehand
    // must do so.
    std::filesystem::path folder = temp.path() / "state" / "vorn";
};

TEST_F(DuziLogFileTest, NothingIsCreatedUntilTheFirstLine)
{
    DuziLogFile log(folder, "/home/bob");
    // Neither constructing the log nor flushing an empty queue may touch the disk.
    log.flush();
    EXPECT_FALSE(std::filesystem::exists(folder));

    log.logLine("notice", "saved /home/bob/setup.json\nand more");
    log.flush();
    const std::string text = readWhole(log.currentPath());
    // The three bytes E2 8F 8E are U+23CE in UTF-8, the sign that replaces the line feed. The
    // whole text has to match, so a second line would fail here.
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[notice\] saved ~/setup\.json \xE2\x8F\x8E and more\n)")))
        << text;
    EXPECT_EQ(permissionsOf(log.currentPath()), 0600u);
}

TEST_F(DuziLogFileTest, AFolderThatCannotBeMadeSendsLinesToTheFallbackWithTheReasonFirst)
{
    // A file where a folder must go cannot be made into one, whoever runs the test.
    writeWhole(temp.path() / "state", "a file");
    // A regular file takes the fallback output, so that it can be read back and counted.
    const auto fallback = temp.path() / "stderr.txt";
    const int descriptor = ::open(fallback.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    {
        // The inner block destroys the log before the descriptor is closed, so it can't write to a
        // closed one.
        DuziLogFile log(folder, "/home/bob");
        log.setFallbackDescriptor(descriptor);
        log.logLine("info", "LAUNCH first");
        log.logLine("error", "second");
        log.flush();
        const auto lines = linesOf(readWhole(fallback));
        // Two logged lines give three: the reason is written once, before the first line it
        // affects, and not again for the second.
        ASSERT_EQ(lines.size(), 3u) << readWhole(fallback);
        EXPECT_NE(lines[0].find("[error] log: the log file " + (folder / "Vorn.log").string() + " cannot be used (Not a directory)"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find("[info] LAUNCH first"), std::string::npos);
        EXPECT_NE(lines[2].find("[error] second"), std::string::npos);

        // Once the folder can be made, lines go to the file again, and a later failure says why again.
        std::filesystem::remove(temp.path() / "state");
        log.logLine("info", "third");
        log.flush();
        EXPECT_NE(readWhole(log.currentPath()).find("[info] third"), std::string::npos);
        // The fallback has not grown, so the third line went to the file alone.
        EXPECT_EQ(linesOf(readWhole(fallback)).size(), 3u);
        std::filesystem::remove_all(temp.path() / "state");
        writeWhole(temp.path() / "state", "a file again");
        log.logLine("info", "fourth");
        log.flush();
        const auto after = linesOf(readWhole(fallback));
        // Three old lines, the reason again, and the fourth line. The success in between is what
        // makes the reason due once more.
        ASSERT_EQ(after.size(), 5u);
        EXPECT_NE(after[3].find("cannot be used"), std::string::npos);
        EXPECT_NE(after[4].find("[info] fourth"), std::string::npos);
    }
    ::close(descriptor);
}

TEST_F(DuziLogFileTest, LinesFromManyThreadsKeepTheOrderOfTheirCallsAndStamps)
{
    DuziLogFile log(folder, "/home/bob");
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < perThread; ++i)
                log.logLine("info", "t" + std::to_string(t) + " " + std::to_string(i));
        });
    // All writers must be done before the flush, or lines logged after it could be absent from the
    // count below.
    for (auto& writer : writers)
        writer.join();
    log.flush();

    const auto lines = linesOf(readWhole(log.currentPath()));
    ASSERT_EQ(lines.size(), std::size_t(threads * perThread));
    std::vector<int> next(threads, 0);
    std::string previousStamp;
    for (const std::string& line : lines) {
        // A stamp such as 2026-03-01T14:05:09.123Z has 24 characters.
        const std::string stamp = line.substr(0, 24);
        EXPECT_LE(previousStamp, stamp); // ISO stamps of one length sort as text
        previousStamp = stamp;
        const auto message = line.substr(line.find("] ") + 2);
        // Reads a single digit, so the number of threads must stay at ten or below.
        const int thread = message[1] - '0';
        // Threads may interleave freely, but the numbers of one thread must come without gaps or
        // swaps. next holds the number expected from each.
        EXPECT_EQ(message, "t" + std::to_string(thread) + " " + std::to_string(next[thread]));
        ++next[thread];
    }
}

TEST_F(DuziLogFileTest, RotatesOnlyPastTheLimitAndKeepsOnePreviousFile)
{
    // The files below are written before the log has had a reason to create the folder.
    std::filesystem::create_directories(folder);
    DuziLogFile log(folder, "/home/bob");
    // Exactly the limit, not one byte more: a file of this size must still take a line without
    // rotating.
    writeWhole(log.currentPath(), std::string(DuziLogFile::rotateAt, 'a'));
    writeWhole(log.previousPath(), "older previous\n");

    log.logLine("info", "exactly at the limit");
    log.flush();
    EXPECT_EQ(readWhole(log.previousPath()), "older previous\n");
    EXPECT_GT(std::filesystem::file_size(log.currentPath()), std::uintmax_t(DuziLogFile::rotateAt));

    // The line that crossed the limit stays; the next one rotates first.
    log.logLine("info", "after the limit");
    log.flush();
    const std::string previous = readWhole(log.previousPath());
    // The former current file is now the previous one and has replaced "older previous"; there is
    // no third generation.
    EXPECT_EQ(previous.substr(0, 3), "aaa");
    EXPECT_NE(previous.find("exactly at the limit"), std::string::npos);
    const auto current = linesOf(readWhole(log.currentPath()));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_NE(current[0].find("[info] after the limit"), std::string::npos);
    // The file opened after a rotation needs the same private mode as the first one.
    EXPECT_EQ(permissionsOf(log.currentPath()), 0600u);
}

TEST_F(DuziLogFileTest, AFolderThatCannotBeMadeLosesTheLineQuietly)
{
    std::filesystem::create_directories(temp.path());
    writeWhole(temp.path() / "blocker", "a file where the folder should be");
    DuziLogFile log(temp.path() / "blocker" / "vorn", "/home/bob");
    log.logLine("error", "lost");
    log.flush();
    // With no file to read, the text is a fixed sentence and not an empty string.
    EXPECT_EQ(log.recentLogText(), "The log is empty.");
}

TEST_F(DuziLogFileTest, RecentTextJoinsBothFilesFromAWholeLine)
{
    std::filesystem::create_directories(folder);
    DuziLogFile log(folder, "/home/bob");
    EXPECT_EQ(log.recentLogText(), "The log is empty.");

    writeWhole(log.previousPath(), "old 1\nold 2\n");
    writeWhole(log.currentPath(), "new 1\n");
    EXPECT_EQ(log.recentLogText(), "old 1\nold 2\nnew 1\n");

    // 300000 bytes in each: the text is the last 409600 bytes from their first whole line.
    std::string previous;
    for (int i = 0; previous.size() < 300000; ++i)
        previous += "previous line " + std::to_string(i) + "\n";
    // Cuts the last line where needed, so that with the line feed added the file has exactly
    // 300000 bytes.
    previous.resize(300000 - 1);
    previous += "\n";
    std::string current(300000 - 1, 'c');
    current += "\n";
    writeWhole(log.previousPath(), previous);
    writeWhole(log.currentPath(), current);
    const std::string joined = previous + current;
    // Of 600000 bytes the last 409600 are kept, so the cut falls at byte 190400, inside the
    // previous file. The next step drops everything up to the first line feed there.
    std::string expected = joined.substr(joined.size() - DuziLogFile::copyLimit);
    expected.erase(0, expected.find('\n') + 1);
    const std::string recent = log.recentLogTextInOrder();
    EXPECT_EQ(recent, expected);
    EXPECT_EQ(recent.substr(0, 14), "previous line ");

    // No line feed in the kept bytes: they stay as they are.
    writeWhole(log.previousPath(), std::string(300000, 'p'));
    writeWhole(log.currentPath(), std::string(300000, 'q'));
    // The kept part begins with 109600 bytes of the previous file, hence the "p" below. Looking
    // for a whole line here would leave nothing to return.
    const std::string noBreaks = log.recentLogText();
    EXPECT_EQ(noBreaks.size(), DuziLogFile::copyLimit);
    EXPECT_EQ(noBreaks.substr(0, 1), "p");

    // A previous file alone past the limit is cut to a whole line too.
    writeWhole(log.previousPath(), "partial" + std::string(DuziLogFile::copyLimit, 'x') + "\nlast\n");
    // Without the current file the limit has to be applied to the previous one alone. Its long
    // first line is cut into, so only "last" is whole.
    std::filesystem::remove(log.currentPath());
    EXPECT_EQ(log.recentLogText(), "last\n");
}

TEST_F(DuziLogFileTest, RecentTextRepairsInvalidUtf8)
{
    std::filesystem::create_directories(folder);
    DuziLogFile log(folder, "/home/bob");
    // C3 A9 is a valid two-byte character and stays. FF can never occur in UTF-8, and the C3
    // before the blank lacks its second byte, so each becomes one U+FFFD.
    writeWhole(log.currentPath(), "ok \xC3\xA9 bad \xFF\xC3 end\n");
    EXPECT_EQ(log.recentLogText(), "ok \xC3\xA9 bad \uFFFD\uFFFD end\n");
}

TEST(DuziLogFileFolder, FollowsXdgStateHome)
{
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied before the variable is changed, because the pointer from getenv may not outlive that.
    const std::string restore = saved ? saved : "";
    ::setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
    EXPECT_EQ(DuziLogFile::defaultDirectory(), std::filesystem::path("/tmp/state-here/vorn"));
    ::setenv("XDG_STATE_HOME", "relative/ignored", 1);
    // A relative path is ignored, and the default below the home folder is used instead.
    EXPECT_EQ(DuziLogFile::defaultDirectory(),
              std::filesystem::path(DuziLogFile::homeFolder()) / ".local/state/vorn");
    if (saved)
        ::setenv("XDG_STATE_HOME", restore.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

} // namespace
} // namespace vorn
