#pragma once
// The settings window's own scroll indicator over a scroll area: the area's scroll bars are hidden,
// and a thin capsule at the trailing edge of its viewport shows while the content moves and fades
// out 0.9 s after the last movement (an ease-out of 0.15 s either way). It takes no clicks. The
// geometry is read from the area's vertical scroll bar, so wheel, keys and code all count.

#include "kit/ScrollIndicator.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Animated.h"

class QAbstractScrollArea;

namespace vorn {

class KitAnimator;

class VornScrollIndicatorView : public KitWidget {
public:
    // Lives as a child of `area`; `scheduler` times the hiding and must outlive the view.
    VornScrollIndicatorView(QAbstractScrollArea* area, Scheduler& scheduler);
    // Over a list its host draws and scrolls itself: the host places the view with report().
    VornScrollIndicatorView(QWidget* host, Scheduler& scheduler);
    // Where the list stands in the host (pixels) and its scroll geometry (content units).
    void report(const QRect& frame, const ScrollMetrics& metrics);

    const ScrollIndicator& indicator() const { return indicator_; }
    // The thumb as drawn now, in content units of the viewport; none when nothing shows.
    std::optional<ScrollThumb> thumb() const;
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void visibilityChanged();

    QAbstractScrollArea* area_ = nullptr;
    ScrollIndicator indicator_;
    Animated<double> opacity_{0.0};
    KitAnimator* animator_;
};

// The scroll geometry of an area in content units.
ScrollMetrics scrollMetricsOf(const QAbstractScrollArea& area);

} // namespace vorn
