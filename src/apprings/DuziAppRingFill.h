#pragma once
// Filling an app's copies of the main rings. An app ring copies the main rings when it is made; only
// its first ring is planned for the app. Later the main configuration may gain rings, or a copy may
// have empty seats: a missing copy can be added and empty seats filled with commands planned for the
// app. A button already on a seat is never replaced. Copies are found by ring identity; app rings
// from an import share none and are matched by position only to say why they cannot be filled.
//
// Also here: resetting an app's first ring to its automatic buttons.

#include "apprings/presets/DuziButtonPlanner.h"
#include "apprings/presets/DuziCategoryOf.h"
#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorn {

// A main ring whose copy in one app ring needs filling.
struct DuziToFill {
    Uuid duziID;
    std::string name;
    std::vector<std::int64_t> layout; // the main ring's seat counts above zero; [8] when none
    bool isMissing = false;
    bool isPartial = false;
    friend bool operator==(const DuziToFill&, const DuziToFill&) = default;
};

struct DuziFillState {
    enum class Kind { cannot, missing, empty, partial, complete };
    Kind kind = Kind::complete;
    std::string reason; // for `cannot`

    static DuziFillState cannot(std::string reason) { return {Kind::cannot, std::move(reason)}; }
    friend bool operator==(const DuziFillState&, const DuziFillState&) = default;
};

struct DuziFillRow {
    Uuid profileID;
    std::string bundleID;
    std::string name;
    std::optional<std::string> path;
    DuziFillState state;
    const std::string& id() const { return bundleID; }
    friend bool operator==(const DuziFillRow&, const DuziFillRow&) = default;
};

// Plans an app's buttons for a layout.
using DuziFillPlanner = std::function<DuziButtonPlan(const std::string& bundleID, const std::vector<std::int64_t>& layout)>;
using DuziRingIDs = std::unordered_set<Uuid>;

// The main rings (after the first, fan rings left out) whose copy in the app ring is missing, empty
// or partly empty, in the order of the main rings.
std::vector<DuziToFill> ringsToFill(const DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main);

// Fills the listed copies (only `ringIDs` when given) with the planner's buttons for the app of the
// ring's first assignment; gives the names of the main rings filled. A fill that filled anything
// marks the ring customised.
std::vector<std::string> fill(DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main,
                              const std::optional<DuziRingIDs>& ringIDs, const DuziFillPlanner& planner);
// fill with the built-in tables only; the app's menus are never read.
std::vector<std::string> fillWithPresets(DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main,
                                         const std::optional<DuziRingIDs>& ringIDs,
                                         const DuziDesktopCategories& categories = {});

// What can be filled for the app in its ring's copy of the main ring, or why not.
DuziFillState fillState(const DuziAppProfileSet& set, const Uuid& mainRingID, const std::string& bundleID,
                        const Uuid& profileID, const DuziConfiguration& main);

// One row per app (its first assignment) for a main ring that can have copies, sorted by name.
std::vector<DuziFillRow> fillRows(const DuziAppProfileSet& set, const Uuid& mainRingID, const DuziConfiguration& main);

// Fills the main ring's copy for every row (only `profileIDs` when given) that can be filled; gives
// the profile ids whose fill filled something, in row order.
std::vector<Uuid> fillAll(DuziAppProfileSet& set, const Uuid& mainRingID, const std::optional<DuziRingIDs>& profileIDs,
                          const DuziConfiguration& main, const DuziDesktopCategories& categories = {});

// The app's first ring planned again from the built-in tables; the ring becomes automatic and
// uncustomised. Its name, its other rings and the assignments stay.
void resetToAutomatic(DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main,
                      const DuziDesktopCategories& categories = {});

// Puts each planned slot on the empty seat at its own layer and position unless the ring already holds
// a button of the same kind, target and title; true when anything was placed.
bool fillEmptySeats(DuziGroup& ring, const std::vector<DuziLayer>& planned);

} // namespace vorn
