#pragma once
// A system log that keeps every message with its type, all types enabled.

#include "platform/SystemLog.h"

#include <string>
#include <utility>
#include <vector>

namespace vorn {

class FakeSystemLog final : public SystemLog {
public:
    bool isEnabled(SystemLogType) const override { return true; }
    void write(SystemLogType type, std::string_view message) override { written.emplace_back(type, message); }

    std::vector<std::pair<SystemLogType, std::string>> written;
};

} // namespace vorn
