/*
 * Turns scroll geometry into a thumb and an edge-fade mask with stateless functions, and keeps the
 * thumb's visibility in a small timer-driven class. A report that moves the offset shows the thumb
 * and restarts the hide timer. onChange runs when visibility flips, so steady scrolling notifies
 * once and not per report.
 */
#include "kit/ScrollIndicator.h"

#include "kit/KitColour.h"

#include <algorithm>
#include <cmath>

namespace vorn {

std::optional<ScrollThumb> scrollThumb(const ScrollMetrics& m)
{
    // Written as negated comparisons so that NaN sizes are refused as well.
    if (!(m.content - m.viewport > 1) || !(m.viewport > 0)) return std::nullopt;
    const double s = m.content - m.viewport;
    const double inset = std::min(0.08 * m.viewport, 20.0);
    const double track = std::max(m.viewport - 2 * inset, 1.0);
    // A viewport of 400 over content of 1600 gives inset 20, track 360 and length 90; offset 600
    // of 1200 is progress 0.5, so y is 20 + 270 × 0.5 = 155. The outer min keeps the 28 minimum
    // from overrunning a short track.
    const double length = std::min(std::max(track * m.viewport / m.content, 28.0), track);
    double progress = m.offset / s;
    progress = progress > 0 ? std::min(progress, 1.0) : 0; // NaN too
    return ScrollThumb{3, inset + (track - length) * progress, 3, length};
}

Rgba scrollThumbColour(bool dark) { return dark ? white(0.36) : black(0.34); }

void ScrollIndicator::report(const ScrollMetrics& metrics)
{
    if (metrics == metrics_) return;
    const ScrollMetrics old = metrics_;
    // Stored before flash(), so an onChange handler that reads metrics() sees the new geometry.
    metrics_ = metrics;
    if (old.content > 0 && old.offset != metrics.offset) flash();
}

void ScrollIndicator::flash()
{
    setVisible(true);
    // Without this the timer of an earlier movement would hide the thumb while scrolling goes on.
    hide_.cancel();
    hide_ = scheduler_.postAfter(kHideDelay, [this] { setVisible(false); });
}

void ScrollIndicator::setVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    if (onChange) onChange();
}

EdgeFadeMore edgeFadeMore(double contentOffset, double topInset, double containerHeight, double contentHeight,
                          double bottomInset)
{
    // One unit of slack at each edge keeps rounding from showing a fade at rest.
    return {contentOffset + topInset > 1, contentOffset + containerHeight < contentHeight + bottomInset - 1};
}

std::array<FadeStop, 4> edgeFadeStops(double top, double bottom, double height, EdgeFadeMore more)
{
    const double h = height > 1 ? height : 1;
    // The 0.45 cap also keeps the stops in order: the middle two come no closer than 0.45 and
    // 0.55.
    return {FadeStop{0, more.above ? 0.0 : 1.0}, FadeStop{std::min(top / h, 0.45), 1},
            FadeStop{1 - std::min(bottom / h, 0.45), 1}, FadeStop{1, more.below ? 0.0 : 1.0}};
}

} // namespace vorn
