// The logging facade every part of the program reports through: each message goes to the system
// log (subsystem "app.duzi", category "duzi") and, except debug messages, to the log file.
#pragma once

#include "platform/SystemLog.h"

#include <string_view>

namespace vorn {

class DuziLogFile;

class DuziLog {
public:
    // Both must outlive the facade.
    DuziLog(SystemLog& systemLog, DuziLogFile& file);

    void info(std::string_view message);    // system log "info",     file level "info"
    void notice(std::string_view message);  // system log "standard", file level "notice"
    void error(std::string_view message);   // system log "error",    file level "error"
    void debug(std::string_view message);   // system log "debug" only

private:
    void toSystemLog(SystemLogType type, std::string_view message);

    SystemLog& systemLog_;
    DuziLogFile& file_;
};

} // namespace vorn
