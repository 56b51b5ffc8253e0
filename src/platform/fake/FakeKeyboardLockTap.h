#pragma once
// A keyboard lock tap whose answers the test sets.

#include "platform/KeyboardLockTap.h"

namespace vorn {

class FakeKeyboardLockTap final : public KeyboardLockTap {
public:
    bool trusted() const override { return isTrusted; }
    bool take() override
    {
        ++takes;
        if (!available) return false;
        held = true;
        return true;
    }
    void release() override { held = false; }
    bool reassert() override { return held && stillHolds; }
    bool probe() override
    {
        ++probes;
        return probeWorks;
    }

    bool isTrusted = true;
    bool available = true;  // take() succeeds
    bool stillHolds = true; // reassert() succeeds while held
    bool probeWorks = true;
    bool held = false;
    int takes = 0;
    int probes = 0;
};

} // namespace vorn
