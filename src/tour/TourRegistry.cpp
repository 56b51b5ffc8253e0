#include "tour/TourRegistry.h"

namespace vorn {

TourRegistry& TourRegistry::shared()
{
    static TourRegistry registry;
    return registry;
}

std::optional<TourFrame> TourRegistry::frame(const TourTarget& target) const
{
    const auto it = frames_.value().find(target);
    if (it == frames_.value().end()) return std::nullopt;
    return it->second;
}

void TourRegistry::report(const TourTarget& target, Owner owner, const TourFrame& frame)
{
    owners_[target][owner] = frame;
    publish(target, owner);
}

void TourRegistry::publish(const TourTarget& target, std::optional<Owner> owner)
{
    if (owner) latestOwner_[target] = *owner;
    const auto latest = latestOwner_.find(target);
    if (latest == latestOwner_.end()) return;
    const auto owned = owners_.find(target);
    if (owned == owners_.end() || owned->second.empty()) return;
    const auto mine = owned->second.find(latest->second);
    // The latest reporter went away: a remaining one stands in (the lowest owner, so the choice
    // does not depend on the order reports came in).
    const TourFrame& chosen = mine != owned->second.end() ? mine->second : owned->second.begin()->second;
    const auto standing = frames_.value().find(target);
    if (standing != frames_.value().end() && standing->second == chosen) return;
    Frames next = frames_.value();
    next[target] = chosen;
    frames_.set(std::move(next));
}

void TourRegistry::remove(const TourTarget& target, Owner owner)
{
    const auto owned = owners_.find(target);
    if (owned == owners_.end()) return;
    owned->second.erase(owner);
    if (owned->second.empty()) {
        owners_.erase(owned);
        if (frames_.value().contains(target)) {
            Frames next = frames_.value();
            next.erase(target);
            frames_.set(std::move(next));
        }
        return;
    }
    publish(target, std::nullopt);
}

void TourRegistry::clear()
{
    owners_.clear();
    latestOwner_.clear();
    frames_.set({});
}

} // namespace vorn
