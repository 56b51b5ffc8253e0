#pragma once
// The two small adapters that join the actions to the application core in main.cpp: the ring
// controller's runner seam over the action runner, and the runner's log over the logging facade.
// Header only, so the actions libraries do not depend on the application core.

#include "actions/DuziActionRunner.h"
#include "app/DuziActionRunnerService.h"
#include "app/DuziLog.h"

namespace vorn {

class DuziRunnerLogOverDuziLog final : public DuziRunnerLog {
public:
    explicit DuziRunnerLogOverDuziLog(DuziLog& log) : log_(log) {}
    void info(std::string_view message) override { log_.info(message); }
    void error(std::string_view message) override { log_.error(message); }

private:
    DuziLog& log_;
};

class DuziActionRunnerServiceOver final : public DuziActionRunnerService {
public:
    explicit DuziActionRunnerServiceOver(DuziActionRunner& runner) : runner_(runner) {}
    void runAction(const DuziAction& action) override { runner_.runAction(action); }

private:
    DuziActionRunner& runner_;
};

} // namespace vorn
