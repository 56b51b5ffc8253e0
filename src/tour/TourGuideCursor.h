#pragma once
// Puts the pointer on the card's primary button at every step, so the whole tour can be walked by
// clicking without moving the mouse. A held button delays the move (up to eight tries 0.1 s apart,
// then it moves anyway); without an active settings window, or for a degenerate target or one
// outside the window, nothing moves. A target equal to the one already placed leaves the pointer
// alone, so the user may move it away freely.

#include "base/Scheduler.h"
#include "toolkit/layer/Box.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

// The window the tour is drawn in, as the guide needs it.
struct TourGuideWindow {
    // The top-left corner of the window's content on the desktop, and the content's size, in
    // desktop points.
    Vec2 contentOrigin;
    Vec2 contentSize;
};

struct TourGuidePorts {
    std::function<bool()> buttonsDown;
    // The active, visible window of this program; none when another program is in front.
    std::function<std::optional<TourGuideWindow>()> activeWindow;
    // Desktop points, origin at the top-left of the whole desktop.
    std::function<void(Vec2)> warp;
};

class TourGuideCursor {
public:
    static constexpr int kHeldRetries = 8;
    static constexpr double kRetrySeconds = 0.1;

    // `scale`: window points per overlay unit.
    TourGuideCursor(Scheduler& scheduler, TourGuidePorts ports, double scale);
    ~TourGuideCursor();
    TourGuideCursor(const TourGuideCursor&) = delete;
    TourGuideCursor& operator=(const TourGuideCursor&) = delete;

    // The primary button in overlay units and the overlay's top-left corner in window points.
    void aim(const Box& target, Vec2 overlayOrigin);
    void cancel();
    std::optional<Box> placed() const { return placed_; }

private:
    void schedule();
    void place(int attempt);

    Scheduler& scheduler_;
    TourGuidePorts ports_;
    double scale_;
    Box target_;
    Vec2 origin_;
    std::optional<Box> placed_;
    TimerHandle pending_;
    std::shared_ptr<int> pendingToken_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
