#pragma once
// Bringing an app ring's menu commands up to date from a fresh snapshot of the app's menus: commands for
// free seats or in place of the untouched standard shortcuts filled in before the menus were known,
// updates of the commands the system placed, removals of those the app lost, and what stays and why.
// Only the app ring's first ring is read or changed. The plan is shown (`prompt`) before it is carried
// out (`apply`), which rechecks every slot: each entry names the identity of the slot it was made for,
// and a slot the person moved, changed, filled or emptied meanwhile is left alone.

#include "apprings/presets/DuziSmartSuggestions.h"
#include "base/Uuid.h"
#include "model/DuziAppProfile.h"
#include "model/DuziMenuSnapshot.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

struct DuziSmartRefreshPlan {
    struct Add {
        std::int64_t layer = 0;
        std::int64_t slot = 0;
        Uuid slotID; // the slot as planned: the empty slot, or the seat it replaces
        DuziSmartSuggestion suggestion;
        std::optional<DuziFallbackSeat> replaces;
        friend bool operator==(const Add&, const Add&) = default;
    };
    struct Update {
        std::int64_t layer = 0;
        std::int64_t slot = 0;
        Uuid slotID;
        std::string title;
        std::string reason;
        DuziMenuCommandDescriptor descriptor;
        friend bool operator==(const Update&, const Update&) = default;
    };
    struct Removal {
        std::int64_t layer = 0;
        std::int64_t slot = 0;
        Uuid slotID;
        std::string title;
        std::string reason;
        friend bool operator==(const Removal&, const Removal&) = default;
    };
    struct Prompt {
        std::string title;
        std::string message;
        friend bool operator==(const Prompt&, const Prompt&) = default;
    };

    std::vector<Add> adds;
    std::vector<Update> updates;
    std::vector<Removal> removals;
    std::vector<std::string> keptCustomised;
    std::int64_t keptManual = 0;
    std::vector<std::string> stayingRemoved;
    std::vector<std::string> removedByPerson; // availability keys
    std::int64_t unavailableNow = 0;
    std::int64_t freeSeats = 0;
    bool discoveryComplete = true;
    std::optional<std::string> appVersion;

    friend bool operator==(const DuziSmartRefreshPlan&, const DuziSmartRefreshPlan&) = default;

    // What should change; changes nothing.
    static DuziSmartRefreshPlan make(const DuziAppProfile& profile, const DuziMenuSnapshot& snapshot);
    // The confirmation's title and message; `note` ends it when given (a snapshot from the cache).
    Prompt prompt(const std::string& appName, const std::optional<std::string>& note = std::nullopt) const;
    // Carries the plan out on the profile's first ring and writes its ledger. `now` is seconds since
    // 1970; `newIdentity` makes the identities of new and emptied slots.
    void apply(DuziAppProfile& profile, double now, const std::function<Uuid()>& newIdentity = Uuid::random) const;
};

struct DuziFirstRingSlot {
    std::int64_t layer = 0;
    std::int64_t slot = 0;
    const DuziAction* action = nullptr;
};

// The slots of the profile's first ring, layer by layer; empty when it has no ring.
std::vector<DuziFirstRingSlot> firstDuziSlots(const DuziAppProfile& profile);
// By availabilityKey; the first item of a key wins.
std::unordered_map<std::string, const DuziMenuItemSnapshot*> menuItemsByKey(const std::vector<DuziMenuItemSnapshot>& items);
// The seat at this place that the slot still holds unchanged, if any.
std::optional<DuziFallbackSeat> unchangedFallbackSeat(std::int64_t layer, std::int64_t slot, const DuziAction& action,
                                                      const std::vector<DuziFallbackSeat>& seats);

void applyUpdate(DuziAction& action, const DuziSmartRefreshPlan::Update& update);
void applyAdd(DuziAction& action, const DuziSmartRefreshPlan::Add& add, std::vector<DuziFallbackSeat>& replaced,
              const std::function<Uuid()>& newIdentity = Uuid::random);

} // namespace vorn
