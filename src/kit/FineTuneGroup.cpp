#include "kit/FineTuneGroup.h"

#include "kit/SearchAnchorId.h"

namespace vorn {

bool FineTuneGroup::aimedBy(const DuziSearchJump& jump) const
{
    return jump.item() && fineTuneAimedAt(holds_, jump.item()->key);
}

FineTuneGroup::Opening FineTuneGroup::appeared(const DuziSearchJump& jump)
{
    if (jump.now() < jump.opensUntil() && aimedBy(jump) && !open_) {
        open_ = true;
        return Opening::immediate;
    }
    return Opening::none;
}

FineTuneGroup::Opening FineTuneGroup::requestChanged(const DuziSearchJump& jump)
{
    if (!aimedBy(jump) || open_) return Opening::none;
    open_ = true;
    return Opening::animated;
}

void HoverCursor::enter()
{
    if (pushed_) return;
    pushed_ = true;
    if (push_) push_();
}

void HoverCursor::leave()
{
    if (!pushed_) return;
    pushed_ = false;
    if (pop_) pop_();
}

} // namespace vorn
