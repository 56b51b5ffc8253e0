/*
 * Pins down the exact text of log entries: the UTC stamp, the one-line form of ordinary messages,
 * the shortening of the home folder, and the form for fatal entries that may span lines. The
 * functions get the time and the home folder as arguments, so the results depend on neither the
 * clock nor the user. The tables hold input and expected text side by side, and a new rule is best
 * added as a row.
 */
#include "diagnostics/DuziLogFormat.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace std::chrono;

// The milliseconds are added, also to negative seconds: at(-1, 500) is half a second before 1970.
system_clock::time_point at(long long secondsSinceEpoch, int millis)
{
    return system_clock::time_point(seconds(secondsSinceEpoch) + milliseconds(millis));
}

TEST(DuziLogFormat, StampIsUtcWithMilliseconds)
{
    EXPECT_EQ(formatLogStamp(at(1772373909, 123)), "2026-03-01T14:05:09.123Z");
    EXPECT_EQ(formatLogStamp(at(0, 7)), "1970-01-01T00:00:00.007Z");
    // Seconds must be rounded down, not towards zero, or a time before 1970 would get the wrong
    // second and a negative fraction.
    EXPECT_EQ(formatLogStamp(at(-1, 500)), "1969-12-31T23:59:59.500Z");
}

TEST(DuziLogFormat, LineKeepsEveryEntryOnOneLine)
{
    const auto time = at(1772373909, 123);
    struct Case {
        std::string message;
        std::string expected;
    };
    // A line feed becomes the sign with a blank on either side, and a carriage return becomes one
    // blank. So "\r\n" gives two blanks before the sign. An empty message keeps the blank after
    // the level.
    const Case cases[] = {
        {"hello", "2026-03-01T14:05:09.123Z [info] hello\n"},
        {"", "2026-03-01T14:05:09.123Z [info] \n"},
        {"a\r\nb", "2026-03-01T14:05:09.123Z [info] a  \u23CE b\n"},
        {"one\ntwo\rthree", "2026-03-01T14:05:09.123Z [info] one \u23CE two three\n"},
        {"\n", "2026-03-01T14:05:09.123Z [info]  \u23CE \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatLogLine(time, "info", c.message, "/home/bob"), c.expected) << c.message;
}

TEST(DuziLogFormat, HomeFolderBecomesTildeOnlyAsAWholePath)
{
    struct Case {
        std::string home;
        std::string text;
        std::string expected;
    };
    // A match needs a boundary on both sides. A letter or slash before it, or a letter, dot or
    // non-ASCII byte after it, means another path; a slash, colon, quote, bracket or blank after
    // it ends the name. A trailing slash on the home folder is ignored, and "/" or an empty home
    // rewrites nothing.
    const Case cases[] = {
        {"/home/bob", "/home/bob", "~"},
        {"/home/bob", "open /home/bob/a.txt and /home/bob/b.txt", "open ~/a.txt and ~/b.txt"},
        {"/home/bob", "/home/bobby/x", "/home/bobby/x"},
        {"/home/bob", "/home/bob.old/x", "/home/bob.old/x"},
        {"/home/bob", "/srv/home/bob/x", "/srv/home/bob/x"},
        {"/home/bob", "file:///home/bob/x", "file:///home/bob/x"},
        {"/home/bob", "cd /home/bob: denied", "cd ~: denied"},
        {"/home/bob", "\"/home/bob/a b\"", "\"~/a b\""},
        {"/home/bob", "(/home/bob)", "(~)"},
        {"/home/bob", "/home/bobby /home/bob", "/home/bobby ~"},
        {"/home/bob", "/home/bob/home/bob", "~/home/bob"},
        {"/home/bob", "/home/bobé", "/home/bobé"},
        {"/home/bob/", "/home/bob/x", "~/x"},
        {"/", "/usr/bin", "/usr/bin"},
        {"", "/usr/bin", "/usr/bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(abbreviateHomeFolder(c.text, c.home), c.expected) << c.home << " | " << c.text;
}

TEST(DuziLogFormat, HomeFolderIsRewrittenBeforeLineBreaks)
{
    // The first path is followed directly by the line feed, which has to count as its end.
    const std::string line = formatLogLine(at(0, 0), "error", "/home/bob\n/home/bob/x", "/home/bob");
    EXPECT_EQ(line, "1970-01-01T00:00:00.000Z [error] ~ \u23CE ~/x\n");
}

TEST(DuziLogFormat, FatalLineKeepsLineBreaks)
{
    // The home folder is still shortened inside the later lines, and one line feed closes the
    // entry.
    const std::string line
        = formatFatalLine(at(0, 0), "fatal", "UNCAUGHT EXCEPTION x: y\n    /home/bob/frame", "/home/bob");
    EXPECT_EQ(line, "1970-01-01T00:00:00.000Z [fatal] UNCAUGHT EXCEPTION x: y\n    ~/frame\n");
}

} // namespace
} // namespace vorn
