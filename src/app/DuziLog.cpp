/*
 * Sends each message to the system log, if that log has the level enabled, and then to the log
 * file except for debug messages.
 */
#include "app/DuziLog.h"

#include "app/DuziLogFile.h"

namespace vorn {

DuziLog::DuziLog(SystemLog& systemLog, DuziLogFile& file) : systemLog_(systemLog), file_(file) {}

void DuziLog::toSystemLog(SystemLogType type, std::string_view message)
{
    // This check guards the system log alone; the file line is written by the callers even when
    // the level is disabled here.
    if (systemLog_.isEnabled(type))
        systemLog_.write(type, message);
}

void DuziLog::info(std::string_view message)
{
    toSystemLog(SystemLogType::info, message);
    file_.logLine("info", message);
}

void DuziLog::notice(std::string_view message)
{
    toSystemLog(SystemLogType::standard, message);
    file_.logLine("notice", message);
}

void DuziLog::error(std::string_view message)
{
    toSystemLog(SystemLogType::error, message);
    file_.logLine("error", message);
}

void DuziLog::debug(std::string_view message)
{
    toSystemLog(SystemLogType::debug, message);
}

} // namespace vorn
