#pragma once
// Everything a DuziSettingsView needs, in memory, around the fake controller.

#include "FakeSettingsController.h"

#include "base/FakeScheduler.h"
#include "diagnostics/DuziLog.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/DuziSearchJump.h"
#include "kit/VornInterface.h"
#include "settings/root/DuziSettingsView.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

class RecordingLog : public DuziLog {
public:
    void info(std::string_view m) override { lines.emplace_back(m); }
    void notice(std::string_view m) override { lines.emplace_back(m); }
    void error(std::string_view m) override { lines.emplace_back(m); }
    void debug(std::string_view) override {}
    std::vector<std::string> lines;
};

struct SettingsTestServices {
    FakeSettingsController controller;
    MemoryDefaults defaults;
    FakeScheduler scheduler;
    DuziSearchJump jump{scheduler};
    DuziSearchGlowState glow{scheduler};
    VornInterface interface{defaults};
    RecordingLog log;

    SettingsTestServices()
    {
        DuziConfiguration configuration;
        configuration.groups = {ringNamed("Main"), ringNamed("Second")};
        controller.live.set(configuration);
    }

    std::unique_ptr<DuziSettingsView> makeView()
    {
        return std::make_unique<DuziSettingsView>(
            DuziSettingsViewServices{controller, defaults, scheduler, jump, glow, interface, log});
    }
};

} // namespace vorn::test
