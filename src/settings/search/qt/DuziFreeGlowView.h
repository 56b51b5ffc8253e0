#pragma once
// The free-standing search glow behind one anchored view: a sibling placed under it, `hug` larger on
// every side, that follows the view's geometry and lights while the glow state pulses its anchor.
// It takes no pointer events and draws nothing at rest.

#include "base/Subscription.h"
#include "kit/qt/KitAnimator.h"
#include "settings/search/DuziFreeGlow.h"
#include "toolkit/animation/Animated.h"

#include <QPointer>
#include <functional>
#include <QWidget>

namespace vorn {

class DuziSearchGlowState;

class DuziFreeGlowView final : public QWidget {
public:
    // Made in `target`'s parent; goes with the target. `dark` says, at each paint, whether the window
    // is dark.
    DuziFreeGlowView(QWidget* target, DuziFreeGlow glow, DuziSearchGlowState& state, std::function<bool()> dark);

    const DuziFreeGlow& glow() const { return glow_; }
    bool lit() const { return lit_; }
    double amount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void pulsed(const std::string* id);

    QPointer<QWidget> target_;
    DuziFreeGlow glow_;
    std::function<bool()> dark_;
    bool lit_ = false;
    Animated<double> amount_{0.0};
    KitAnimator* animator_;
    Subscription pulse_;
};

} // namespace vorn
