#include "diagnostics/ProgramLog.h"

#include "diagnostics/DuziLogFile.h"

namespace vorn {

ProgramLog::ProgramLog(SystemLog& systemLog, DuziLogFile& file) : systemLog_(systemLog), file_(file) {}

void ProgramLog::toSystemLog(SystemLogType type, std::string_view message)
{
    if (systemLog_.isEnabled(type))
        systemLog_.write(type, message);
}

void ProgramLog::info(std::string_view message)
{
    toSystemLog(SystemLogType::info, message);
    file_.logLine("info", message);
}

void ProgramLog::notice(std::string_view message)
{
    toSystemLog(SystemLogType::standard, message);
    file_.logLine("notice", message);
}

void ProgramLog::error(std::string_view message)
{
    toSystemLog(SystemLogType::error, message);
    file_.logLine("error", message);
}

void ProgramLog::debug(std::string_view message)
{
    toSystemLog(SystemLogType::debug, message);
}

} // namespace vorn
