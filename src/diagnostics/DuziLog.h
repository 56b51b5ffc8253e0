// The one log every part of the program reports through. Subsystems take a `DuziLog&`; the program
// hands them one that writes to the system log and the log file (ProgramLog), tests hand them one
// that keeps the lines.
#pragma once

#include <string_view>

namespace vorn {

class DuziLog {
public:
    virtual ~DuziLog() = default;

    virtual void info(std::string_view message) = 0;
    // Worth a look in the log file without being a failure.
    virtual void notice(std::string_view message) = 0;
    virtual void error(std::string_view message) = 0;
    // Only for someone following a run as it happens: never written to the log file.
    virtual void debug(std::string_view message) = 0;
};

} // namespace vorn
