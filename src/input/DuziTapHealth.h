#pragma once
// A snapshot of the mouse-button tap's state and the repair it calls for.

namespace vorn {

struct DuziTapHealth {
    bool needed = false;
    bool trusted = false;
    bool hasTap = false;
    bool portValid = false;
    bool enabled = false;
    bool inRunLoop = false;
    friend bool operator==(const DuziTapHealth&, const DuziTapHealth&) = default;
};

enum class DuziTapRepair { none, reEnable, rebuild, create, waitForTrust };

} // namespace vorn
