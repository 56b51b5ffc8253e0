#include "duzi/view/DuziDialMarkerMotion.h"

namespace vorn {

DuziDialMarkerMotion::DuziDialMarkerMotion(double now, double restRadius, double scale)
    : restRadius_(restRadius), clock_(now), track_(std::make_unique<DuziDialMarkerTrack>(clock_, restRadius, scale))
{
    track_->onUpdate = [this](const DuziDialMarkerTrack::Update& update) { apply(update); };
}

void DuziDialMarkerMotion::apply(const DuziDialMarkerTrack::Update& update)
{
    // The clock reads the update's own time, also for a delayed half that ran inside a frame's step.
    const double at = clock_.now();
    const Transaction how = update.animation ? Transaction::animated(*update.animation) : Transaction::immediate();
    if (update.angle) angle_.set(*update.angle, at, how);
    if (update.lift) lift_.set(*update.lift, at, how);
    if (update.opacity) opacity_.set(*update.opacity, at, how);
}

void DuziDialMarkerMotion::follow(double now, bool shown, std::optional<DuziDialMarkerTarget> target)
{
    if (now > clock_.now()) clock_.advance(now - clock_.now());
    track_->setShown(shown);
    track_->setTarget(target);
    angle_.prune(now);
    lift_.prune(now);
    opacity_.prune(now);
}

bool DuziDialMarkerMotion::moving(double now) const
{
    return clock_.pendingCount() > 0 || angle_.isAnimating(now) || lift_.isAnimating(now) || opacity_.isAnimating(now);
}

} // namespace vorn
