#pragma once
// Small hand-made configurations for the ring-structure tests: rings named by a letter, with or
// without a trigger, whose group slots open other rings by name.

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziLayer.h"

#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorn::testing {

inline DuziGroup plainRing(std::string name, bool trigger = false, std::size_t slots = 4)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = std::move(name);
    ring.hasShortcut = trigger;
    ring.layers.push_back(DuziLayer::empty(slots));
    return ring;
}

inline DuziAction groupSlotOpening(const Uuid& target)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::group;
    slot.groupID = target;
    return slot;
}

// A configuration of rings by name; "+" after a name gives the ring a trigger ("B+").
struct RingFixture {
    DuziConfiguration configuration;

    explicit RingFixture(std::initializer_list<std::string> names)
    {
        for (std::string name : names) {
            const bool trigger = !name.empty() && name.back() == '+';
            if (trigger) name.pop_back();
            configuration.groups.push_back(plainRing(name, trigger));
        }
    }

    DuziGroup& ring(const std::string& name)
    {
        for (auto& ring : configuration.groups)
            if (ring.name == name) return ring;
        throw std::runtime_error("no ring " + name);
    }
    Uuid id(const std::string& name) { return ring(name).id; }

    // Stores a group slot in the first placeholder of the first layer of `from` that opens `to`.
    RingFixture& link(const std::string& from, const std::string& to)
    {
        const Uuid target = id(to);
        for (auto& slot : ring(from).layers.front().slots)
            if (slot.kind == DuziActionKind::empty) {
                slot = groupSlotOpening(target);
                return *this;
            }
        ring(from).layers.front().slots.push_back(groupSlotOpening(target));
        return *this;
    }

    std::set<std::string> names(const std::unordered_set<Uuid>& ids)
    {
        std::set<std::string> out;
        for (const auto& ring : configuration.groups)
            if (ids.count(ring.id)) out.insert(ring.name);
        return out;
    }
    std::vector<std::string> names(const std::vector<Uuid>& ids)
    {
        std::vector<std::string> out;
        for (const auto& id : ids) {
            std::string name = "?";
            for (const auto& ring : all)
                if (ring.id == id) name = ring.name;
            out.push_back(name);
        }
        return out;
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> out;
        for (const auto& ring : configuration.groups) out.push_back(ring.name);
        return out;
    }
    // Remembers every ring so that names of removed rings can still be told.
    void remember() { all = configuration.groups; }

    std::vector<DuziGroup> all;
};

// Group slots that open the id anywhere in the configuration.
inline std::size_t slotsOpening(const DuziConfiguration& configuration, const Uuid& id)
{
    std::size_t count = 0;
    for (const auto& ring : configuration.groups)
        for (const auto& layer : ring.layers)
            for (const auto& slot : layer.slots)
                if (slot.kind == DuziActionKind::group && slot.groupID == id) ++count;
    return count;
}

} // namespace vorn::testing
