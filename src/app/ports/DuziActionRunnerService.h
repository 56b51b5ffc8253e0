#pragma once
// Runs the slot the ring panel reports as chosen.

namespace vorn {

struct DuziAction;

class DuziActionRunnerService {
public:
    virtual ~DuziActionRunnerService() = default;
    virtual void runAction(const DuziAction& action) = 0;
};

} // namespace vorn
