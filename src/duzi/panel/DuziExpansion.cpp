#include "duzi/panel/DuziExpansion.h"

#include "duzi/panel/DuziGeometry.h"

#include "model/DuziConfiguration.h"

#include <limits>

namespace vorn {

std::vector<DuziAction> DuziExpansion::items() const
{
    std::vector<DuziAction> found;
    if (group.layers.empty()) return found;
    for (const auto& action : group.layers.front().slots)
        if (action.kind != DuziActionKind::empty) found.push_back(action);
    return found;
}

std::optional<DuziFanOrigin> DuziExpansion::origin() const
{
    if (parent.layer < 0 || parentSlots <= 0) return std::nullopt;
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (parent.layer > kMax || parent.slot > kMax || parent.slot < std::numeric_limits<int>::min()) return std::nullopt;
    return DuziFanOrigin{static_cast<int>(parent.layer), parentSlots, static_cast<int>(parent.slot)};
}

std::optional<DuziExpansion> DuziExpansion::of(const DuziGroup& ring, DuziSlotIndex seat,
                                               const DuziConfiguration& config, const DuziGeometry& geometry)
{
    if (seat.layer < 0 || seat.slot < 0) return std::nullopt;
    const auto layerIndex = static_cast<std::size_t>(seat.layer);
    if (layerIndex >= ring.layers.size()) return std::nullopt;
    const auto& slots = ring.layers[layerIndex].slots;
    if (static_cast<std::size_t>(seat.slot) >= slots.size()) return std::nullopt;
    const DuziAction& action = slots[static_cast<std::size_t>(seat.slot)];
    if (action.kind != DuziActionKind::group || !action.groupID) return std::nullopt;

    const DuziGroup* target = nullptr;
    for (const auto& candidate : config.groups)
        if (candidate.id == *action.groupID) {
            target = &candidate;
            break;
        }
    if (!target || target->layers.empty()) return std::nullopt;

    const int count = static_cast<int>(slots.size());
    const int layer = static_cast<int>(seat.layer);
    const int slot = static_cast<int>(seat.slot);
    DuziExpansion fan{seat, *target, geometry.seatPolar(layer, slot, count, false).degrees, count};
    if (fan.items().empty()) return std::nullopt;
    return fan;
}

} // namespace vorn
