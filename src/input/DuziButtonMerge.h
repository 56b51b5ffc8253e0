#pragma once
// One physical button seen through several handles of one mouse (one per interface or connection
// path). The same press can arrive through two handles a little apart, and a release through
// another handle than its press; the merge turns such reports into one clean sequence of presses
// and releases. Plain values, generic over the handle's identity; times in seconds as the caller
// passes them.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

enum class DuziButtonEdge { press, release };

template <typename Handle>
struct DuziButtonMerge {
    struct RecentPress {
        double at = 0;
        Handle by{};
        std::unordered_set<Handle> reportedBy;
    };
    struct SetAside {
        Handle handle{};
        double at = 0;
    };

    double window = 0.4; // how long another handle may echo a press
    bool isPressed = false;
    std::vector<RecentPress> recent;
    std::optional<SetAside> setAside;
    double lastReleaseAt = -std::numeric_limits<double>::infinity();

    explicit DuziButtonMerge(double window = 0.4) : window(window) {}

    // Feeds one report; returns the edges to deliver, in order.
    std::vector<DuziButtonEdge> report(bool pressed, const Handle& handle, double now)
    {
        std::erase_if(recent, [&](const RecentPress& p) { return now - p.at >= window; });
        if (pressed) {
            for (auto& entry : recent) {
                if (entry.by != handle && !entry.reportedBy.contains(handle)) {
                    entry.reportedBy.insert(handle);
                    setAside = SetAside{handle, now};
                    return {};
                }
            }
            recent.push_back({now, handle, {handle}});
            setAside.reset();
            const bool wasPressed = isPressed;
            isPressed = true;
            if (wasPressed) return {DuziButtonEdge::release, DuziButtonEdge::press};
            return {DuziButtonEdge::press};
        }
        if (isPressed) {
            isPressed = false;
            lastReleaseAt = now;
            return {DuziButtonEdge::release};
        }
        // A press taken for an echo that no release followed was a click of its own: deliver it whole.
        if (setAside && setAside->handle != handle && now - setAside->at < window && lastReleaseAt <= setAside->at) {
            setAside.reset();
            lastReleaseAt = now;
            return {DuziButtonEdge::press, DuziButtonEdge::release};
        }
        return {};
    }
};

// The merges of every button of one owner.
template <typename Key, typename Handle, typename KeyHash = std::hash<Key>>
struct DuziMouseButtons {
    std::unordered_map<Key, DuziButtonMerge<Handle>, KeyHash> merges;

    // Forgets every button; returns those that were held.
    std::vector<Key> releaseAll()
    {
        std::vector<Key> held;
        for (const auto& [key, merge] : merges)
            if (merge.isPressed) held.push_back(key);
        merges.clear();
        return held;
    }

    // Forgets the buttons of one mouse (keys with a `mouse` field); returns those that were held.
    std::vector<Key> release(std::int64_t mouse)
    {
        std::vector<Key> held;
        for (auto it = merges.begin(); it != merges.end();) {
            if (it->first.mouse == mouse) {
                if (it->second.isPressed) held.push_back(it->first);
                it = merges.erase(it);
            } else {
                ++it;
            }
        }
        return held;
    }
};

enum class DuziConnectionRemoval { notRecorded, removed, lastRemoved };

// The open handles of each mouse, by mouse identity.
template <typename Handle>
struct DuziMouseConnections {
    std::unordered_map<std::int64_t, std::unordered_set<Handle>> handles;

    bool add(const Handle& handle, std::int64_t mouse) { return handles[mouse].insert(handle).second; }

    DuziConnectionRemoval remove(const Handle& handle, std::int64_t mouse)
    {
        const auto it = handles.find(mouse);
        if (it == handles.end() || !it->second.erase(handle)) return DuziConnectionRemoval::notRecorded;
        if (!it->second.empty()) return DuziConnectionRemoval::removed;
        handles.erase(it);
        return DuziConnectionRemoval::lastRemoved;
    }
};

} // namespace vorn
