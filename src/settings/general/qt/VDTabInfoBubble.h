#pragma once
// The information bubble of a sub-tab bar: the title and detail behind the first tab's dot, one line
// each, on floating glass with a soft shadow, hanging 46 below the bar's top and centred on it. It
// takes no clicks, and comes and goes with a fade and a 4-point drop in 0.14 s.

#include "settings/general/VDTabBarRules.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class VDTabInfoBubble : public KitWidget {
public:
    static constexpr double kMaxWidth = 520;
    static constexpr double kHeight = 36.4;
    static constexpr double kDrop = 46;
    static constexpr double kSeconds = 0.14;

    // Lives in `host` (the widget the bar sits in, so the bubble may hang outside the bar).
    VDTabInfoBubble(VDTabInfo info, QWidget* host);

    // Shows (or hides) it under a bar with this frame in the host's pixels.
    void setShown(bool shown, const QRect& bar);
    bool shown() const { return shown_; }
    // 0 hidden, 1 shown, as drawn now.
    double shownAmount() const;
    // The glass card in the widget's content units.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cardWidth() const;

    VDTabInfo info_;
    bool shown_ = false;
    Animated<double> amount_{0.0};
};

} // namespace vorn
