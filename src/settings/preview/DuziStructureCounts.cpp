#include "settings/preview/DuziStructureCounts.h"

#include "model/DuziLimits.h"
#include "settings/preview/DuziRingOperations.h"

#include <algorithm>

namespace vorn {

DuziCountStepperSpec DuziStructureCounts::layerStepper() const
{
    const int value = layerCount.get ? layerCount.get() : 0;
    DuziCountStepperSpec spec;
    spec.title = "Layers";
    spec.value = layerCount;
    spec.lower = 1;
    spec.upper = std::max(1, maxLayers);
    spec.valueText = value == 1 ? "1 layer" : std::to_string(value) + " layers";
    spec.compact = compactLayers;
    spec.locked = maxLayers <= 1;
    if (glassPills) spec.readingWidth = 54;
    spec.glassPill = glassPills;
    return spec;
}

DuziCountStepperSpec DuziStructureCounts::slotStepper(std::size_t index, bool fills) const
{
    const Binding<int>& binding = slotCounts.at(index);
    const int value = binding.get ? binding.get() : 0;
    const bool single = slotCounts.size() == 1;
    DuziCountStepperSpec spec;
    spec.title = single ? "Slots" : "Slots " + std::to_string(index + 1);
    spec.value = binding;
    spec.lower = static_cast<int>(DuziLimits::minimumSlots);
    spec.upper = static_cast<int>(DuziLimits::maximumSlots);
    spec.valueText = single ? std::to_string(value) + " slots" : std::to_string(index + 1) + ": " + std::to_string(value);
    spec.compact = true;
    spec.fillsWidth = fills;
    spec.glassPill = glassPills;
    return spec;
}

DuziStructureCounts DuziStructureCounts::forSelectedRing(DuziRingOperations& operations, double width)
{
    DuziStructureCounts counts;
    // Each reading asks the ring afresh, so a binding never holds a stale count.
    counts.layerCount = {[&operations] { return static_cast<int>(operations.layerCount()); },
                         [&operations](int value) { operations.setLayerCount(value); }};
    const std::size_t layers = operations.layerCount();
    for (std::size_t i = 0; i < layers; ++i)
        counts.slotCounts.push_back({[&operations, i] { return static_cast<int>(operations.slotCount(i)); },
                                     [&operations, i](int value) { operations.setSlotCount(value, i); }});
    counts.part = Part::row;
    counts.compactLayers = true;
    counts.maxLayers = static_cast<int>(operations.maxLayers());
    counts.glassPills = true;
    if (layers >= 3) counts.spreadTo = width;
    return counts;
}

double DuziStructureCounts::fitScale(double natural, double maxWidth)
{
    return natural > maxWidth && natural > 0 ? maxWidth / natural : 1.0;
}

} // namespace vorn
