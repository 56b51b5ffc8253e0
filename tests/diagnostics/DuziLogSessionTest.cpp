// The ".running" marker, the previous-session report with the system's crash reports, and the
// clean quit.
#include "diagnostics/DuziLogFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>

namespace vorn {
namespace {

using namespace std::chrono;
using test::readWhole;
using test::writeWhole;

// Sets access and modification time alike, split into seconds and microseconds: a quarter of a
// second becomes 250000. Callers pass times after 1970, so the remainder is not negative.
void setModified(const std::filesystem::path& path, system_clock::time_point when)
{
    const auto sinceEpoch = duration_cast<microseconds>(when.time_since_epoch()).count();
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(sinceEpoch / 1000000);
    times[0].tv_usec = times[1].tv_usec = static_cast<suseconds_t>(sinceEpoch % 1000000);
    ::utimes(path.c_str(), times);
}

// Skips 25 characters, the 24 of the stamp and one blank, so results begin with the level. A line
// shorter than that would make substr throw.
std::vector<std::string> messagesOf(const std::string& text)
{
    std::vector<std::string> messages;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        messages.push_back(line.substr(25)); // after the stamp and the blank
    return messages;
}

// The start time follows directly, taken from the date of the marker file, or a phrase saying that
// it is unknown.
const std::string previousSessionPrefix
    = "[error] PREVIOUS SESSION ENDED WITHOUT QUITTING (crash, force-quit, power loss or logout) - "
      "it started ";

class DuziLogSessionTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::filesystem::path folder = temp.path() / "vorn";
    // Not created here, because whether this folder exists changes what is logged after an unclean
    // end.
    std::filesystem::path reports = temp.path() / "crash";

    DuziCrashBookkeeping bookkeeping() const
    {
        // Looks for names beginning with "Vorn" in the test's own folder, so crash reports of the
        // real system have no influence. The flag asks for no crash handlers in the test process.
        return {{{reports, {"Vorn"}}}, /*installsHandlers=*/false};
    }

    // One run of the program up to (and without) its quit.
    std::string run(bool quitCleanly)
    {
        // Each run opens a new log on the same folder. The file is continued, so the text returned
        // also holds the lines of earlier runs.
        DuziLogFile log(folder, "/home/bob");
        log.checkPreviousSession(bookkeeping());
        log.logLine("info", "working");
        // Without this call the marker stays behind when the log is destroyed, which is how the
        // next run recognises an unclean end.
        if (quitCleanly)
            log.logCleanQuit();
        log.flush();
        return readWhole(log.currentPath());
    }
};

TEST_F(DuziLogSessionTest, CleanRunsLeaveNoReportAndNoMarker)
{
    std::filesystem::create_directories(reports);
    const auto first = messagesOf(run(/*quitCleanly=*/true));
    // A first run has no earlier session to report, so only its own two lines are there.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "[info] working");
    EXPECT_TRUE(first[1].starts_with("[info] QUIT clean, memory ")) << first[1];
    EXPECT_TRUE(first[1].ends_with(" MB")) << first[1];
    EXPECT_FALSE(std::filesystem::exists(folder / ".running"));

    const auto second = messagesOf(run(/*quitCleanly=*/true));
    // Two lines from each of the two runs, and none from the check in between.
    EXPECT_EQ(second.size(), 4u);
    for (const auto& message : second)
        EXPECT_EQ(message.find("PREVIOUS SESSION"), std::string::npos);
}

TEST_F(DuziLogSessionTest, MarkerExistsWhileRunningAndDatesThisStart)
{
    // The two seconds allow for file times that lag slightly behind the system clock.
    const auto before = system_clock::now() - seconds(2);
    DuziLogFile log(folder, "/home/bob");
    log.checkPreviousSession(bookkeeping());
    // No line has been logged or flushed yet: the check itself must have put the marker in place
    // before it returns.
    ASSERT_TRUE(std::filesystem::exists(log.markerPath()));
    const auto date = modificationTime(log.markerPath());
    ASSERT_TRUE(date);
    EXPECT_GE(*date, before);
    EXPECT_GE(log.crashDescriptor(), 0);
}

TEST_F(DuziLogSessionTest, AnUncleanEndIsReportedWithTheNewestThreeCrashReports)
{
    run(/*quitCleanly=*/false);
    // The marker's date stands for the start of the session, so moving it moves the limit for
    // which crash reports count.
    const auto started = system_clock::time_point(seconds(1772373909)) + milliseconds(250);
    setModified(folder / ".running", started);

    std::filesystem::create_directories(reports);
    // Offsets in seconds from that start. Four files qualify and the newest three are b, d and c,
    // so a is left out. One is older than the start, one has another prefix, and the match is
    // case-sensitive.
    const std::pair<std::string, int> files[] = {
        {"Vorn-a.ips", 10}, {"Vorn-b.ips", 40}, {"Vorn-c.ips", 20}, {"Vorn-d.ips", 30},
        {"Vorn-old.ips", -5}, {"Other-e.ips", 50}, {"vorn-lowercase.ips", 60}};
    // The date is set after the file is written, because writing would set it to the present.
    for (const auto& [name, offset] : files) {
        writeWhole(reports / name, "report");
        setModified(reports / name, started + seconds(offset));
    }

    const auto messages = messagesOf(run(/*quitCleanly=*/false));
    // One line from the first run, then the report, three crash files and this run's own line.
    ASSERT_EQ(messages.size(), 6u);
    const std::vector<std::string> expected = {
        previousSessionPrefix + "2026-03-01T14:05:09.250Z",
        "[error] Linux crash report: Vorn-b.ips (2026-03-01T14:05:49.250Z) in " + reports.string(),
        "[error] Linux crash report: Vorn-d.ips (2026-03-01T14:05:39.250Z) in " + reports.string(),
        "[error] Linux crash report: Vorn-c.ips (2026-03-01T14:05:29.250Z) in " + reports.string(),
        "[info] working",
    };
    // Counting from the end skips the line of the first run.
    EXPECT_EQ(std::vector<std::string>(messages.end() - 5, messages.end()), expected);
}

TEST_F(DuziLogSessionTest, AnUncleanEndWithoutReportsSaysSo)
{
    run(/*quitCleanly=*/false);
    std::filesystem::create_directories(reports);
    writeWhole(reports / "Vorn-before.ips", "report");
    // A day before the marker just made, so it belongs to an earlier session and must not be
    // listed.
    setModified(reports / "Vorn-before.ips", system_clock::now() - hours(24));

    const auto messages = messagesOf(run(/*quitCleanly=*/false));
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_TRUE(messages[1].starts_with(previousSessionPrefix)) << messages[1];
    EXPECT_EQ(messages[2], "[info] No Linux crash report for Vorn since then, so it was most likely "
                           "closed by force or by the system.");
}

TEST_F(DuziLogSessionTest, AMarkerWithoutADateCountsEveryReport)
{
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(reports);
    // The link has no target, so asking for the modification time fails although the marker entry
    // is there.
    std::filesystem::create_symlink(folder / "gone", folder / ".running"); // exists, no date
    writeWhole(reports / "Vorn-ancient.ips", "report");
    setModified(reports / "Vorn-ancient.ips", system_clock::time_point(seconds(86400)));

    const auto messages = messagesOf(run(/*quitCleanly=*/false));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], previousSessionPrefix + "at an unknown time");
    // With no start time there is no lower limit, and even a report from 1970 is listed.
    EXPECT_EQ(messages[1], "[error] Linux crash report: Vorn-ancient.ips (1970-01-02T00:00:00.000Z) in "
                               + reports.string());
    // This run must still leave a usable marker, although it found a dangling link in its place.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / ".running"));
}

TEST_F(DuziLogSessionTest, NoCrashFolderLogsNoCrashReportLine)
{
    run(/*quitCleanly=*/false);
    const auto messages = messagesOf(run(/*quitCleanly=*/false));
    // The unclean end is reported, but nothing is said about crash reports: with no folder to
    // search, their absence proves nothing.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[1].starts_with(previousSessionPrefix));
    EXPECT_EQ(messages[2], "[info] working");
}

TEST(DuziCrashReports, SystemLocationsNameThisExecutable)
{
    const auto locations = DuziCrashReportLocation::systemLocations("/usr/local/bin/vorn");
    ASSERT_EQ(locations.size(), 2u);
    // Here the whole path is the prefix, with slashes turned into underscores; the location below
    // uses only the file name. The closing dot keeps a program with a longer name, such as vorn2,
    // from matching.
    EXPECT_EQ(locations[0], (DuziCrashReportLocation{"/var/crash", {"_usr_local_bin_vorn."}}));
    EXPECT_EQ(locations[1], (DuziCrashReportLocation{"/var/lib/systemd/coredump", {"core.vorn."}}));
}

TEST(DuziCrashReports, FloodedFolderIsScannedOnlyUpToTheLimit)
{
    test::TempFolder temp;
    for (std::size_t i = 0; i < crashReportScanLimit + 50; ++i)
        writeWhole(temp.path() / ("Vorn-" + std::to_string(i)), "");
    // No start time is given, so the scan limit alone bounds the result.
    const auto found = findCrashReports({{temp.path(), {"Vorn"}}}, std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), crashReportScanLimit);
    // A folder that isn't there gives no value at all, unlike an existing one without reports.
    // That difference decides whether the "No Linux crash report" line is logged.
    EXPECT_FALSE(findCrashReports({{temp.path() / "missing", {"Vorn"}}}, std::nullopt));
}

} // namespace
} // namespace vorn
