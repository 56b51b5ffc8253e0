#pragma once
// The layer and seat counters in a row of the kit's count steppers, laid out as their arrangement
// says and centred in the width the view is given. A step goes through the binding and the row is
// built again from the ring as it is then (one more or one fewer seat counter, new readings), one
// turn of the event loop later so the stepper that was clicked is not taken apart under its own
// click; counters that stay keep their widgets, and their pictures while they rest. When the
// number of layers changes, a new seat counter scales up from 0.9 and fades in, a removed one
// shrinks and fades out, and the row arrangement slides its counters to their new places, all on
// one spring without bounce.

#include "settings/preview/DuziStructureCounts.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Animated.h"

#include <QPointer>
#include <QRectF>

#include <functional>
#include <map>
#include <vector>

namespace vorn {

class KitAnimator;

class DuziStructureCountsView final : public KitWidget {
public:
    // `counts` answers the counters of the ring as it is now.
    explicit DuziStructureCountsView(std::function<DuziStructureCounts()> counts, QWidget* parent = nullptr);

    void rebuild();
    const std::vector<DuziCountStepper*>& steppers() const { return steppers_; }
    // The seat counter on its way out, while it fades.
    DuziCountStepper* leaving() const { return leaving_; }
    // How far the counters have come since the number of layers last changed: 1 at rest.
    double motion() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DuziCountStepper* make(const DuziCountStepperSpec& spec);
    // Sets what the spec says on a counter, new or kept.
    void apply(DuziCountStepper* stepper, const DuziCountStepperSpec& spec);
    // Where each counter of the row ends up in the view's width.
    std::vector<QRectF> targets() const;
    // Each counter where the motion has brought it, entering or leaving at its scale and fade.
    void placeSteppers();

    std::function<DuziStructureCounts()> counts_;
    std::vector<DuziCountStepper*> steppers_;
    std::vector<int> stretch_; // 1 for a counter spread over its share of the row
    std::vector<std::pair<int, int>> ranges_; // each counter's range, fixed when it is made
    double spacing_ = 0;
    std::optional<double> spreadTo_;
    bool slides_ = false; // only the row arrangement moves its counters
    bool rebuildQueued_ = false;

    KitAnimator* animator_ = nullptr;
    Animated<double> motion_{1.0};
    // Where each counter, by position, stood when the number of layers changed.
    std::map<std::size_t, QRectF> from_;
    std::size_t entering_ = 0; // counters from this position on are coming in
    QPointer<DuziCountStepper> leaving_;
    QRectF leavingAt_;
};

} // namespace vorn
