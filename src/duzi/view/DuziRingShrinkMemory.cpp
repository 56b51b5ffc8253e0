#include "duzi/view/DuziRingShrinkMemory.h"

namespace vorn {

DuziRingShrinkMemory::Pass DuziRingShrinkMemory::pass(const std::string& seat, bool hovered, bool moving)
{
    Seat& s = seats_[seat];
    if (hovered && !s.hovered) s.pass = {s.pass.number + 1, s.moving};
    s.hovered = hovered;
    s.moving = moving;
    return s.pass;
}

bool DuziRingShrinkMemory::keeps(const std::string& key, Pass pass)
{
    const auto found = shown_.find(key);
    if (found == shown_.end()) {
        if (shown_.size() >= remembered) {
            shown_.clear();
            kept_ = 0;
        }
        shown_.emplace(key, Shown{pass.number, false});
        return false;
    }
    Shown& shown = found->second;
    if (shown.kept) return true;
    if (!pass.sweeping || shown.pass >= pass.number || kept_ >= keptAtMost) return false;
    shown.kept = true;
    ++kept_;
    return true;
}

} // namespace vorn
