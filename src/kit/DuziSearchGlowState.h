#pragma once
// Which search anchor glows now. A flash lights an id for 2 seconds; its clear only puts out the glow
// when the same id still glows, so a newer flash of another id keeps its full 2 seconds, and a second
// flash of the same id does not lengthen the glow.

#include "base/Published.h"
#include "base/Scheduler.h"
#include "base/TimerHandle.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSearchGlowState {
public:
    static constexpr double kGlowSeconds = 2.0;

    explicit DuziSearchGlowState(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~DuziSearchGlowState();
    DuziSearchGlowState(const DuziSearchGlowState&) = delete;
    DuziSearchGlowState& operator=(const DuziSearchGlowState&) = delete;

    void flash(const std::string& id);
    Published<std::optional<std::string>>& pulse() { return pulse_; }

private:
    Scheduler& scheduler_;
    Published<std::optional<std::string>> pulse_;
    std::vector<TimerHandle> clears_;
};

} // namespace vorn
