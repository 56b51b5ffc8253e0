/*
 * Software ids are handed out least recently used first, avoiding those whose request timed out
 * and whose late answer could be taken for a new one. next() records each issue, and timedOut()
 * puts an id in quarantine.
 */
#include "input/hidpp/DuziSoftwareID.h"

#include <limits>
#include <mutex>
#include <optional>

namespace vorn {

std::uint8_t DuziSoftwareIDPool::next(double now)
{
    std::erase_if(suspectUntil, [now](const auto& entry) { return now >= entry.second; });

    auto lastIssue = [this](std::uint8_t id) {
        auto found = order.find(id);
        return found == order.end() ? std::uint64_t{0} : found->second;
    };
    std::optional<std::uint8_t> chosen;
    for (int id = DuziSoftwareID::first; id <= DuziSoftwareID::last; ++id) {
        auto candidate = std::uint8_t(id);
        if (suspectUntil.contains(candidate)) {
            continue;
        }
        // The strict comparison keeps the lowest id on a tie; an id with no recorded issue counts
        // as 0.
        if (!chosen || lastIssue(candidate) < lastIssue(*chosen)) {
            chosen = candidate;
        }
    }
    if (!chosen) {
        // Every id is suspect: the one whose quarantine ends first (lowest id on a tie) is the least bad.
        double soonest = std::numeric_limits<double>::infinity();
        for (const auto& [id, until] : suspectUntil) {
            if (until < soonest) {
                soonest = until;
                chosen = id;
            }
        }
    }
    ++sequence;
    order[*chosen] = sequence;
    return *chosen;
}

void DuziSoftwareIDPool::timedOut(std::uint8_t id, double now)
{
    // Foreign ids stay out of the map, because next() may fall back on its entries.
    if (!DuziSoftwareID::isOurs(id)) {
        return;
    }
    // Another time-out restarts the quarantine from now.
    suspectUntil[id] = now + timeoutQuarantine;
}

bool DuziSoftwareIDPool::isSuspect(std::uint8_t id, double now) const
{
    auto found = suspectUntil.find(id);
    return found != suspectUntil.end() && now < found->second;
}

namespace DuziOrder {
// One counter for the whole process makes reply and stamp orders comparable. It starts at 1,
// leaving 0 free to mean none.
int next()
{
    static std::mutex lock;
    static int counter = 0;
    std::lock_guard guard(lock);
    return ++counter;
}
} // namespace DuziOrder

} // namespace vorn
