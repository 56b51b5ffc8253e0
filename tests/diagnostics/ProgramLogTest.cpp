/*
 * Checks how one log call is split between two targets, the system log and the log file. A
 * recording system log keeps what it is given, while a real log file in a temporary folder is
 * flushed and read back. Debug messages go to the system log alone, and only while it accepts
 * them.
 */
#include "diagnostics/ProgramLog.h"
#include "diagnostics/DuziLogFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

class RecordingSystemLog final : public SystemLog {
public:
    std::vector<std::pair<SystemLogType, std::string>> written;
    // Turned off in mid-test to show that the level is asked for at each call and not remembered.
    bool debugEnabled = true;

    bool isEnabled(SystemLogType type) const override
    {
        return type != SystemLogType::debug || debugEnabled;
    }
    void write(SystemLogType type, std::string_view message) override
    {
        // Copies the text, since the view may refer to a string that is gone after the call.
        written.emplace_back(type, std::string(message));
    }
};

TEST(ProgramLog, EachLevelReachesTheSystemLogAndAllButDebugTheFile)
{
    test::TempFolder temp;
    RecordingSystemLog system;
    DuziLogFile file(temp.path(), "/home/bob");
    ProgramLog log(system, file);

    log.info("i");
    log.notice("n");
    log.error("e");
    log.debug("d");
    system.debugEnabled = false;
    log.debug("hidden");
    file.flush();

    // A notice arrives as the standard type. "hidden" is absent because debug was disabled by
    // then.
    const std::vector<std::pair<SystemLogType, std::string>> expected = {
        {SystemLogType::info, "i"}, {SystemLogType::standard, "n"},
        {SystemLogType::error, "e"}, {SystemLogType::debug, "d"}};
    EXPECT_EQ(system.written, expected);

    const std::string text = test::readWhole(file.currentPath());
    EXPECT_NE(text.find(" [info] i\n"), std::string::npos);
    EXPECT_NE(text.find(" [notice] n\n"), std::string::npos);
    EXPECT_NE(text.find(" [error] e\n"), std::string::npos);
    EXPECT_EQ(text.find("[debug]"), std::string::npos);
    // Exactly three lines also rules out the hidden message and any extra entry.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

    // A debug line reaches the file only when a caller asks the file for it.
    file.logLine("debug", "SPACE changed");
    file.flush();
    EXPECT_NE(test::readWhole(file.currentPath()).find(" [debug] SPACE changed\n"), std::string::npos);
}

} // namespace
} // namespace vorn
