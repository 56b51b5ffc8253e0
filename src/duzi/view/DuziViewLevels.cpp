#include "duzi/view/DuziViewLevels.h"

namespace vorn {

double DuziViewLevels::level(const DuziViewContext& c, const std::string& role, double target,
                             const std::optional<Animation>& animation)
{
    auto [entry, made] = c.state.levels.try_emplace(role, Animated<double>(target));
    Animated<double>& level = entry->second;
    if (!made && level.target() != target)
        level.set(target, c.t, animation ? Transaction::animated(*animation) : Transaction::immediate());
    // A settled level is its target exactly: ended motions are dropped rather than evaluated on every
    // frame, and what they still carried (within the spring's tolerance) would change the pixels of a
    // cached picture by a hair each frame.
    level.prune(c.t);
    return level.value(c.t);
}

double DuziViewLevels::lookLevel(const DuziViewContext& c, const std::string& role, double target,
                                 const std::optional<Animation>& animation)
{
    return level(c, c.look.lookKey() + "|" + role, target, animation);
}

} // namespace vorn
