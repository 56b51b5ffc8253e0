#pragma once
// An update framework whose callbacks the test makes: it records what the updater asked of it and
// hands the test the client to call back.

#include "updates/DuziUpdateFramework.h"

#include <optional>
#include <vector>

namespace vorn {

class ScriptedUpdateFramework final : public DuziUpdateFramework {
public:
    struct Script {
        std::optional<DuziUpdateError> startError;
        bool canCheck = true;
        bool automatic = true;
        std::optional<double> lastCheck;
        int starts = 0;
        int userChecks = 0;
        int backgroundChecks = 0;
        std::vector<bool> automaticWrites;
        DuziUpdateFrameworkClient* client = nullptr;
    };

    explicit ScriptedUpdateFramework(Script& script) : script_(script) {}

    std::optional<DuziUpdateError> start(DuziUpdateFrameworkClient& client) override
    {
        ++script_.starts;
        if (script_.startError) return script_.startError;
        script_.client = &client;
        return std::nullopt;
    }
    bool canCheckForUpdates() const override { return script_.canCheck; }
    void checkForUpdates() override { ++script_.userChecks; }
    void checkForUpdatesInBackground() override { ++script_.backgroundChecks; }
    bool automaticallyChecksForUpdates() const override { return script_.automatic; }
    void setAutomaticallyChecksForUpdates(bool on) override
    {
        script_.automatic = on;
        script_.automaticWrites.push_back(on);
    }
    std::optional<double> lastUpdateCheckDate() const override { return script_.lastCheck; }

private:
    Script& script_;
};

} // namespace vorn
