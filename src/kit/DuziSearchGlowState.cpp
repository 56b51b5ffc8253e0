#include "kit/DuziSearchGlowState.h"

#include <algorithm>

namespace vorn {

DuziSearchGlowState::~DuziSearchGlowState()
{
    for (TimerHandle& clear : clears_) clear.cancel();
}

void DuziSearchGlowState::flash(const std::string& id)
{
    pulse_.set(id);
    std::erase_if(clears_, [](const TimerHandle& clear) { return !clear.isActive(); });
    clears_.push_back(scheduler_.postAfter(kGlowSeconds, [this, id] {
        if (pulse_.value() == id) pulse_.set(std::nullopt);
    }));
}

} // namespace vorn
