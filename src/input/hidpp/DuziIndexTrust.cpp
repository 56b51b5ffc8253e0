/*
 * Confirmed feature indexes are kept as stamps, which decide whether a request may go out now,
 * later or not at all. confirm() writes a stamp, epoch() gives its order number for a queued
 * request to hold, and access() compares the two at sending time. Revocation follows the via links
 * between stamps, so trust built on a withdrawn index goes with it.
 */
#include "input/hidpp/DuziIndexTrust.h"

#include "input/hidpp/DuziSoftwareID.h"

#include <set>

namespace vorn {

int DuziIndexTrust::confirm(std::uint8_t index, double now, int collisions, std::uint16_t feature,
                            std::optional<std::uint8_t> via)
{
    if (index == 0) {
        return 0;
    }
    int order = DuziOrder::next();
    // Confirming again overwrites the stamp, which restarts the settle time and makes requests
    // queued under the old order stale.
    stamps[index] = Stamp{now, collisions, order, feature, via};
    return order;
}

DuziIndexTrust::Access DuziIndexTrust::access(std::uint8_t index, double now, int, std::optional<int> epoch) const
{
    if (index == 0) {
        return {Access::Kind::allowed};
    }
    auto found = stamps.find(index);
    if (found == stamps.end()) {
        return {Access::Kind::refused};
    }
    // Checked before settling, so an outdated request is reported stale at once instead of being
    // told to wait.
    if (epoch && *epoch != found->second.order) {
        return {Access::Kind::stale};
    }
    // An index confirmed at 10.0 is settling until 10.75 and allowed from exactly then.
    double until = found->second.at + settle;
    if (now >= until) {
        return {Access::Kind::allowed};
    }
    return {Access::Kind::settling, until};
}

std::optional<int> DuziIndexTrust::epoch(std::uint8_t index) const
{
    auto found = stamps.find(index);
    return index == 0 || found == stamps.end() ? std::nullopt : std::optional<int>(found->second.order);
}

std::optional<std::uint16_t> DuziIndexTrust::featureOf(std::uint8_t index) const
{
    auto found = stamps.find(index);
    // Nothing means no stamp, while noFeature means a stamp made without naming a feature.
    return found == stamps.end() ? std::nullopt : std::optional<std::uint16_t>(found->second.feature);
}

std::vector<std::uint8_t> DuziIndexTrust::revoke(std::uint8_t index)
{
    std::set<std::uint8_t> doomed{index};
    // One pass is not enough, because a dependent can come before its parent in the map. With 3
    // via 5 and 5 via 8, revoking 8 finds 5 in the first pass and 3 in the second, and the third
    // finds nothing new.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [other, stamp] : stamps) {
            if (!doomed.contains(other) && stamp.via && doomed.contains(*stamp.via)) {
                doomed.insert(other);
                grew = true;
            }
        }
    }
    std::vector<std::uint8_t> revoked;
    for (std::uint8_t member : doomed) { // ascending
        if (stamps.erase(member) > 0) {
            revoked.push_back(member);
        }
    }
    return revoked;
}

std::vector<std::uint8_t> DuziIndexTrust::revokeContradicted(const DuziTwinWatch::Conflict& conflict,
                                                             std::optional<std::uint8_t> setIndex)
{
    if (conflict.claimedIndex && *conflict.claimedIndex != 0) {
        auto found = stamps.find(*conflict.claimedIndex);
        // Only a stamp made after the contradicted reply can rest on it: for a reply of order 12,
        // a stamp of order 13 goes and one of order 9 stays.
        if (found != stamps.end() && found->second.order >= conflict.order) {
            return revoke(*conflict.claimedIndex);
        }
        return {};
    }
    if (setIndex && conflict.claimedFeatureID && (conflict.functionAndID >> 4) == 1 && conflict.feature == *setIndex) {
        std::uint16_t claimed = *conflict.claimedFeatureID;
        for (const auto& [index, stamp] : stamps) { // ascending: the lowest match wins
            // Feature 0x0001 is withdrawn whatever its order. Returning straight away matters,
            // since revoke() erases from the map being walked.
            if (stamp.feature == claimed && (claimed == 0x0001 || stamp.order >= conflict.order)) {
                return revoke(index);
            }
        }
    }
    return {};
}

} // namespace vorn
