#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include "toolkit/animation/Animated.h"
#include "toolkit/animation/Transaction.h"

#include <cmath>

namespace vorn {

namespace {

struct Kept {
    Animated<double> level{};
    double target = 0;
};

} // namespace

DuziOrnamentLevel duziOrnamentLevel(const DuziDesignFrame& frame, const std::string& identity, double target,
                                    const Animation& animation, std::optional<double> initial)
{
    if (!std::isfinite(target)) target = 0;
    if (!frame.store || identity.empty()) return {target, false};
    const double now = frame.environment.time;
    const double start = initial && std::isfinite(*initial) ? *initial : target;
    Kept& kept = frame.store->entry<Kept>(identity, [start] {
        Kept made;
        made.level.reset(start);
        made.target = start;
        return made;
    });
    frame.store->setSettled(identity, [](const void* value, double at) {
        return !static_cast<const Kept*>(value)->level.isAnimating(at);
    });
    if (kept.target != target) {
        kept.level.set(target, now, Transaction::animated(animation));
        kept.target = target;
    }
    return {kept.level.value(now), kept.level.isAnimating(now)};
}

} // namespace vorn
