#pragma once
// Running apps as a test lists them.

#include "platform/RunningApps.h"

namespace vorn {

class FakeRunningApps final : public RunningApps {
public:
    std::vector<RunningApp> apps;
    std::vector<RunningApp> runningApps() override { return apps; }
};

} // namespace vorn
