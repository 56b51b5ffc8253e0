#pragma once
// The layer and seat counters along the top of the preview card, as plain data: a stepper for the
// layers and one per layer for its seats, with their titles, ranges, readings and looks, arranged
// in one of four ways; built for the edited ring from the ring operations. The Qt view draws them
// with the kit's count steppers; `fitScale` keeps a row that is too wide inside the card.

#include "kit/ControlModels.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziRingOperations;

struct DuziCountStepperSpec {
    std::string title;
    Binding<int> value;
    int lower = 0;
    int upper = 0;
    std::string valueText;
    bool compact = false;
    bool locked = false;
    std::optional<double> readingWidth;
    bool fillsWidth = false;
    bool glassPill = false;
};

struct DuziStructureCounts {
    enum class Part { all, layers, slots, row };

    Binding<int> layerCount;
    std::vector<Binding<int>> slotCounts;
    Part part = Part::all;
    bool compactLayers = false;
    int maxLayers = 3;
    bool glassPills = false;
    std::optional<double> spreadTo; // the row's seat steppers spread over this width

    DuziCountStepperSpec layerStepper() const;
    // The seat stepper of layer `index` (from 0); `fills` stretches it over its share of the row.
    DuziCountStepperSpec slotStepper(std::size_t index, bool fills) const;
    // Points between the counters of the arrangement.
    double spacing() const { return part == Part::row ? 4 : 6; }

    // The counters of the edited ring along the preview, spread over `width` at 3 layers.
    static DuziStructureCounts forSelectedRing(DuziRingOperations& operations, double width);
    // The scale that fits a row of `natural` width into `maxWidth`: 1 unless it is wider (and before
    // it was measured, at 0).
    static double fitScale(double natural, double maxWidth);
};

} // namespace vorn
