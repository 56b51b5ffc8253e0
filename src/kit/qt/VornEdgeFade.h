#pragma once
// Fades a scroll area's content out at its top and bottom edges, but only at an edge beyond which
// more content lies; the fade comes and goes with an ease-out of 0.18 s. The viewport is masked
// through an opacity effect, which is there only while an edge fades, so a page that fits paints
// as if nothing were there. One fade per scroll area: a second one takes the mask over.

#include "kit/ScrollIndicator.h"
#include "toolkit/animation/Animated.h"

#include <QObject>
#include <QPointer>

#include <array>

class QAbstractScrollArea;
class QGraphicsOpacityEffect;

namespace vorn {

class KitAnimator;

class VornEdgeFade : public QObject {
public:
    // `top` and `bottom` are fade lengths in content units; the fade lives as long as `area`.
    VornEdgeFade(QAbstractScrollArea* area, double top, double bottom);

    EdgeFadeMore more() const { return more_; }
    // The mask's stops as drawn now (opacities move while a fade comes or goes).
    std::array<FadeStop, 4> stopsNow() const;
    bool masking() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void applyMask();

    QAbstractScrollArea* area_;
    double top_;
    double bottom_;
    EdgeFadeMore more_;
    Animated<double> above_{0.0}; // 1 while content lies above
    Animated<double> below_{0.0};
    QPointer<QGraphicsOpacityEffect> effect_; // only while an edge fades; gone when another effect replaced it

    KitAnimator* animator_;
};

} // namespace vorn
