#include "duzi/panel/DuziDialMarkerTrack.h"

#include <algorithm>
#include <cmath>

namespace vorn {

DuziDialMarkerTrack::DuziDialMarkerTrack(Scheduler& scheduler, double restRadius, double scale, Rgba colour)
    : scheduler_(scheduler), restRadius_(restRadius), scale_(scale), colour_(colour)
{
}

DuziDialMarkerTrack::~DuziDialMarkerTrack() { pending_.cancel(); }

void DuziDialMarkerTrack::publish(const Update& update)
{
    if (update.angle) angle_ = *update.angle;
    if (update.lift) lift_ = *update.lift;
    if (onUpdate) onUpdate(update);
}

void DuziDialMarkerTrack::setShown(bool shown)
{
    if (shown == shown_) return;
    shown_ = shown;
    if (shown) publish({0.0, 0.0, std::nullopt, std::nullopt}); // starts from twelve, unanimated
    publish({std::nullopt, std::nullopt, shown ? 1.0 : 0.0, Animation::easeOut(shown ? 0.2 : 0.08)});
}

void DuziDialMarkerTrack::setTarget(std::optional<DuziDialMarkerTarget> target)
{
    if (target == target_) return;
    target_ = target;
    if (!target || !shown_) return;
    if (!std::isfinite(target->degrees) || !std::isfinite(target->radius)) return;

    // The shorter way round; the angle may grow past 360.
    double delta = std::fmod(target->degrees - angle_, 360.0);
    if (delta < -180) delta += 360;
    if (delta > 180) delta -= 360;
    const double newAngle = angle_ + delta;
    const long move = ++move_;
    const double newLift = std::max(target->radius - restRadius_, 0.0);
    pending_.cancel();

    if (std::abs(newLift - lift_) < 0.5) {
        publish({newAngle, newLift, std::nullopt, turnAnimation()});
        return;
    }
    const bool outward = newLift > lift_;
    if (outward) publish({std::nullopt, newLift, std::nullopt, turnAnimation()});
    else publish({newAngle, std::nullopt, std::nullopt, turnAnimation()});
    pending_ = scheduler_.postAfter(stepDelay, [this, move, outward, newAngle, newLift] {
        if (move != move_) return;
        if (outward) publish({newAngle, std::nullopt, std::nullopt, turnAnimation()});
        else publish({std::nullopt, newLift, std::nullopt, turnAnimation()});
    });
}

} // namespace vorn
