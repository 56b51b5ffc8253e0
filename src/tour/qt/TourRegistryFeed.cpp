/*
 * Turns each listener call into a report or a removal in the registry, keyed by target and owner
 * address.
 */
#include "tour/qt/TourRegistryFeed.h"

#include "kit/qt/TourTargets.h"

namespace vorn {

void startTourRegistryFeed(TourRegistry& registry)
{
    registry.clear();
    // The listener keeps a reference, so `registry` must stay alive until the feed stops.
    setTourTargetListener([&registry](const TourTargetMark& mark, const void* owner, std::optional<Box> frame) {
        const auto target = TourTarget::named(mark.target);
        if (!target) return;
        const auto id = reinterpret_cast<TourRegistry::Owner>(owner);
        if (frame) registry.report(*target, id, TourFrame{*frame, mark.cornerRadius, mark.outset});
        else registry.remove(*target, id);
    });
}

void stopTourRegistryFeed(TourRegistry& registry)
{
    setTourTargetListener({});
    registry.clear();
}

} // namespace vorn
