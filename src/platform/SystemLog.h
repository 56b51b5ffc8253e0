// The system's own log, beside the program's log file: a back end that takes a type and a public
// message for one subsystem and category.
#pragma once

#include <string_view>

namespace vorn {

enum class SystemLogType { debug, info, standard, error };

class SystemLog {
public:
    virtual ~SystemLog() = default;
    // Whether messages of this type are kept at all; callers skip the work when not.
    virtual bool isEnabled(SystemLogType type) const = 0;
    virtual void write(SystemLogType type, std::string_view message) = 0;
};

} // namespace vorn
