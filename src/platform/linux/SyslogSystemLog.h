// SystemLog over syslog(3): facility LOG_USER, the subsystem as the identity, the category in
// brackets before each message.
#pragma once

#include "platform/SystemLog.h"

#include <string>

namespace vorn {

class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog(std::string subsystem, std::string category);
    bool isEnabled(SystemLogType type) const override;
    void write(SystemLogType type, std::string_view message) override;

private:
    std::string category_;
};

} // namespace vorn
