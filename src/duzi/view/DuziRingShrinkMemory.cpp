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
    if (found != shown_.end()) return pass.sweeping && found->second < pass.number;
    if (shown_.size() >= remembered) shown_.clear();
    shown_.emplace(key, pass.number);
    return false;
}

} // namespace vorn
