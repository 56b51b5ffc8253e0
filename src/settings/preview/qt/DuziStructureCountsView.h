#pragma once
// The layer and seat counters in a row of the kit's count steppers, laid out as their arrangement
// says. A step goes through the binding and the row is built again from the ring as it is then
// (one more or one fewer seat counter, new readings), one turn of the event loop later so the
// stepper that was clicked is not taken apart under its own click.

#include "settings/preview/DuziStructureCounts.h"
#include "settings/kit/qt/KitWidget.h"

#include <functional>
#include <vector>

namespace vorn {

class DuziCountStepper;

class DuziStructureCountsView final : public KitWidget {
public:
    // `counts` answers the counters of the ring as it is now.
    explicit DuziStructureCountsView(std::function<DuziStructureCounts()> counts, QWidget* parent = nullptr);

    void rebuild();
    const std::vector<DuziCountStepper*>& steppers() const { return steppers_; }

private:
    DuziCountStepper* make(const DuziCountStepperSpec& spec);

    std::function<DuziStructureCounts()> counts_;
    std::vector<DuziCountStepper*> steppers_;
    bool rebuildQueued_ = false;
};

} // namespace vorn
