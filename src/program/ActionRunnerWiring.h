#pragma once
// The ring controller's runner service over the action runner.

#include "actions/DuziActionRunner.h"
#include "app/ports/DuziActionRunnerService.h"

namespace vorn {

class ActionRunnerWiring final : public DuziActionRunnerService {
public:
    explicit ActionRunnerWiring(DuziActionRunner& runner) : runner_(runner) {}
    void runAction(const DuziAction& action) override { runner_.runAction(action); }

private:
    DuziActionRunner& runner_;
};

} // namespace vorn
