#include "model/DuziGroupSlots.h"

#include "model/DuziLimits.h"

#include <algorithm>

namespace vorn {

namespace {

bool exists(const DuziGroup& group, DuziSlotIndex index)
{
    if (index.layer < 0 || index.slot < 0) return false;
    const auto layer = static_cast<std::size_t>(index.layer);
    return layer < group.layers.size() && static_cast<std::size_t>(index.slot) < group.layers[layer].slots.size();
}

} // namespace

std::vector<DuziSlotIndex> allSlots(const DuziGroup& group)
{
    std::vector<DuziSlotIndex> positions;
    for (std::size_t layer = 0; layer < group.layers.size(); ++layer)
        for (std::size_t slot = 0; slot < group.layers[layer].slots.size(); ++slot)
            positions.push_back({static_cast<std::int64_t>(layer), static_cast<std::int64_t>(slot)});
    return positions;
}

const DuziAction* action(const DuziGroup& group, DuziSlotIndex index)
{
    if (!exists(group, index)) return nullptr;
    return &group.layers[static_cast<std::size_t>(index.layer)].slots[static_cast<std::size_t>(index.slot)];
}

DuziAction* action(DuziGroup& group, DuziSlotIndex index)
{
    return const_cast<DuziAction*>(action(static_cast<const DuziGroup&>(group), index));
}

std::optional<std::size_t> slotCountInLayerOf(const DuziGroup& group, DuziSlotIndex index)
{
    if (index.layer < 0 || static_cast<std::size_t>(index.layer) >= group.layers.size()) return std::nullopt;
    return group.layers[static_cast<std::size_t>(index.layer)].slots.size();
}

bool setAction(DuziGroup& group, DuziAction slot, DuziSlotIndex index)
{
    DuziAction* target = action(group, index);
    if (!target) return false;
    *target = std::move(slot);
    return true;
}

bool removeSlot(DuziGroup& group, DuziSlotIndex index)
{
    if (!exists(group, index)) return false;
    auto& slots = group.layers[static_cast<std::size_t>(index.layer)].slots;
    if (slots.size() <= DuziLimits::minimumSlots) return false;
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(index.slot));
    return true;
}

void resize(DuziLayer& layer, std::int64_t wantedCount)
{
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(
        wantedCount, DuziLimits::minimumSlots, DuziLimits::maximumSlots));
    if (layer.slots.size() > count) layer.slots.resize(count);
    while (layer.slots.size() < count) layer.slots.push_back(DuziAction::empty());
}

} // namespace vorn
