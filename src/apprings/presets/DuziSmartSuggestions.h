#pragma once
// Which items of an app's menus may ever become buttons (and, for each one left out, why), how the rest
// score, what title and symbol each gets, and the pick for the free seats of a ring: best first, no
// title or shortcut already on the ring, spread over different kinds of command. Pure functions.

#include "model/DuziHash.h"
#include "model/DuziMenuSnapshot.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorn {

struct DuziSmartSuggestion {
    DuziMenuCommandDescriptor descriptor;
    std::string title;
    std::string symbol;
    std::int64_t score = 0; // before the penalty for repeating a kind of command
    friend bool operator==(const DuziSmartSuggestion&, const DuziSmartSuggestion&) = default;
};

// A shortcut as a pair of key code and modifier flags.
using DuziShortcutPair = std::pair<std::uint16_t, std::uint64_t>;

// The reason an item is never suggested; none when it may be.
std::optional<std::string> exclusionReason(const DuziMenuItemSnapshot& item);
std::int64_t suggestionScore(const DuziMenuCommandDescriptor& descriptor);
// The button title: the item's own title, with a generic parent menu in front ("Export PDF").
std::string suggestionTitle(const DuziMenuCommandDescriptor& descriptor);
std::string suggestionSymbol(std::string_view title, std::string_view availabilityKey);
std::uint16_t symbolHash(std::string_view text);

// The shortcut a descriptor's key code stands for: absent modifiers mean the primary modifier alone.
std::optional<DuziShortcutPair> suggestionShortcut(const DuziMenuCommandDescriptor& descriptor);

std::vector<DuziSmartSuggestion> smartSuggestions(const DuziMenuSnapshot& snapshot,
                                                  const std::unordered_set<std::string>& excludedKeys,
                                                  const std::set<DuziShortcutPair>& shortcutsInUse,
                                                  const std::unordered_set<std::string>& titlesInUse, std::int64_t limit);

} // namespace vorn
