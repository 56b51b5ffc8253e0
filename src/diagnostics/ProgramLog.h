// The program's log: each message goes to the system log (identity "vorn", category "main")
// and, except debug messages, to the log file.
#pragma once

#include "diagnostics/DuziLog.h"
#include "platform/SystemLog.h"

namespace vorn {

class DuziLogFile;

class ProgramLog final : public DuziLog {
public:
    // Both must outlive the log.
    ProgramLog(SystemLog& systemLog, DuziLogFile& file);

    void info(std::string_view message) override;    // system log "info",     file level "info"
    void notice(std::string_view message) override;  // system log "standard", file level "notice"
    void error(std::string_view message) override;   // system log "error",    file level "error"
    void debug(std::string_view message) override;   // system log "debug" only

private:
    void toSystemLog(SystemLogType type, std::string_view message);

    SystemLog& systemLog_;
    DuziLogFile& file_;
};

} // namespace vorn
