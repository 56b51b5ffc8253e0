#pragma once
// The settings window's own scroll indicator: a thin capsule at the trailing edge that shows while
// the content moves and hides 0.9 s after the last movement. It reduces the scroll geometry to three
// lengths, so nothing changes (and nothing redraws) unless one of them does.

#include "base/Scheduler.h"
#include "base/TimerHandle.h"
#include "base/Rgba.h"

#include <array>
#include <functional>
#include <optional>

namespace vorn {

struct ScrollMetrics {
    double offset = 0;   // content offset plus the top inset
    double content = 0;  // content height
    double viewport = 0; // visible height
    friend bool operator==(const ScrollMetrics&, const ScrollMetrics&) = default;
};

struct ScrollThumb {
    double x = 3;      // inset from the trailing edge
    double y = 0;      // from the top
    double width = 3;
    double length = 0;
    friend bool operator==(const ScrollThumb&, const ScrollThumb&) = default;
};

// The thumb for the metrics; none when the content fits (content − viewport ≤ 1) or nothing shows.
std::optional<ScrollThumb> scrollThumb(const ScrollMetrics& metrics);
Rgba scrollThumbColour(bool dark);

class ScrollIndicator {
public:
    static constexpr double kHideDelay = 0.9;

    explicit ScrollIndicator(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~ScrollIndicator() { hide_.cancel(); }
    ScrollIndicator(const ScrollIndicator&) = delete;
    ScrollIndicator& operator=(const ScrollIndicator&) = delete;

    // A new geometry report. The indicator flashes only when the offset moved and content had been
    // seen before, so the first report and a change of size alone never show it.
    void report(const ScrollMetrics& metrics);

    const ScrollMetrics& metrics() const { return metrics_; }
    bool visible() const { return visible_; }
    std::function<void()> onChange; // visibility changed

private:
    void flash();
    void setVisible(bool visible);

    Scheduler& scheduler_;
    ScrollMetrics metrics_;
    bool visible_ = false;
    TimerHandle hide_;
};

// Whether more content lies beyond each edge, from the scroll view's geometry.
struct EdgeFadeMore {
    bool above = false;
    bool below = false;
    friend bool operator==(const EdgeFadeMore&, const EdgeFadeMore&) = default;
};

EdgeFadeMore edgeFadeMore(double contentOffset, double topInset, double containerHeight, double contentHeight,
                          double bottomInset);

struct FadeStop {
    double location = 0;
    double opacity = 1; // of the mask
    friend bool operator==(const FadeStop&, const FadeStop&) = default;
};

// The mask's four stops for a height; a fade never takes more than 45% of the height.
std::array<FadeStop, 4> edgeFadeStops(double top, double bottom, double height, EdgeFadeMore more);

} // namespace vorn
