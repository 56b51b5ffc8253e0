/*
 * Moves the pointer to the centre of a tour target once it is free to move. aim records the target
 * and schedules a placement for a later scheduler turn; place waits while buttons are held, checks
 * the target and window, then warps. A new target replaces a placement still pending.
 */
#include "tour/TourGuideCursor.h"

#include <cmath>

namespace vorn {

TourGuideCursor::TourGuideCursor(Scheduler& scheduler, TourGuidePorts ports, double scale)
    : scheduler_(scheduler), ports_(std::move(ports)), scale_(scale)
{
}

TourGuideCursor::~TourGuideCursor()
{
    *alive_ = false;
    cancel();
}

void TourGuideCursor::aim(const Box& target, Vec2 overlayOrigin)
{
    origin_ = overlayOrigin;
    // The pointer is already there, so the user may move it away without being pulled back.
    if (placed_ && *placed_ == target) {
        target_ = target;
        return;
    }
    target_ = target;
    schedule();
}

void TourGuideCursor::cancel()
{
    pending_.cancel();
    // Drops the lasting reference to the token, so a posted placement finds its weak pointer
    // empty.
    pendingToken_.reset();
}

void TourGuideCursor::schedule()
{
    cancel();
    // One token per scheduled placement: a placement posted before a cancel finds it gone.
    auto token = std::make_shared<int>(0);
    pendingToken_ = token;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<int> mine = token;
    scheduler_.post([this, alive, mine] {
        const auto live = alive.lock();
        if (live && *live && mine.lock()) place(0);
    });
}

void TourGuideCursor::place(int attempt)
{
    // A held button postpones the move, but after kHeldRetries postponements it goes ahead anyway.
    if (ports_.buttonsDown && ports_.buttonsDown() && attempt < kHeldRetries) {
        std::weak_ptr<bool> alive = alive_;
        pending_ = scheduler_.postAfter(kRetrySeconds, [this, alive, attempt] {
            const auto live = alive.lock();
            if (live && *live) place(attempt + 1);
        });
        return;
    }
    if (!(target_.width > 1) || !(target_.height > 1) || !std::isfinite(target_.x) || !std::isfinite(target_.y)) return;
    const std::optional<TourGuideWindow> window = ports_.activeWindow ? ports_.activeWindow() : std::nullopt;
    if (!window) return;
    const Vec2 centre = target_.centre();
    // Content units to window points: origin (10, 20), scale 2 and centre (100, 50) give (210,
    // 120).
    const Vec2 p{origin_.x + scale_ * centre.x, origin_.y + scale_ * centre.y};
    const bool inside = p.x >= 0 && p.y >= 0 && p.x <= window->contentSize.x && p.y <= window->contentSize.y;
    if (!inside && window->contentSize.y != 0) return;
    if (ports_.warp) ports_.warp({window->contentOrigin.x + p.x, window->contentOrigin.y + p.y});
    // Set only after the checks pass, so a target that was refused can be aimed at again.
    placed_ = target_;
    pendingToken_.reset();
}

} // namespace vorn
