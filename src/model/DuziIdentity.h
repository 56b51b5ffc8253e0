#pragma once
// Identities of rings of their own. Positions 1 to 8 fix a ring's default name (the base name, then
// the Roman numeral of the position from II on), its symbol and its design, so that each new ring of
// its own arrives with the next design and a name that says which one it is.

#include "base/Uuid.h"
#include "model/DuziConfiguration.h"
#include "model/DuziThemeKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn {

struct DuziIdentity {
    static constexpr int positionCount = 8;
    static constexpr std::string_view originalSymbol = "circle.grid.cross.fill";
    // The symbols of positions 2 to 8.
    static constexpr std::array<std::string_view, 7> additionalSymbols{
        "lc.duzi-chrome", "lc.duzi-obsidian", "lc.duzi-ceramic", "lc.duzi-halo",
        "lc.duzi-console", "lc.duzi-dial",    "lc.duzi-solaris"};
    // The designs of positions 1 to 8.
    static constexpr std::array<DuziThemeKind, 8> designs{
        DuziThemeKind::original, DuziThemeKind::chrome,  DuziThemeKind::obsidian, DuziThemeKind::ceramic,
        DuziThemeKind::halo,     DuziThemeKind::console, DuziThemeKind::dial,     DuziThemeKind::solaris};

    // The longest ring name an import accepts; names the program makes are cut to it so that an
    // exported setup always imports again.
    static constexpr std::size_t longestName = 200;

    // The design of the position clamped to 1...8.
    static DuziThemeKind designForPosition(std::int64_t position);
    // The original symbol for 1 or less, else the symbol of the smaller of the position and 8.
    static std::string_view symbolForPosition(std::int64_t position);
    // The additional symbol at (n − 2) modulo 7, so numbering past VIII starts over at chrome.
    static std::string_view symbolForNumeral(std::int64_t numeral);
};

// The identity chosen for a new ring of its own.
struct NewDuziIdentity {
    int position = 1;
    std::string name;
    std::string symbol;
    DuziThemeKind design = DuziThemeKind::original;

    friend bool operator==(const NewDuziIdentity&, const NewDuziIdentity&) = default;
};

// A made ring name cut to DuziIdentity::longestName characters.
std::string cappedRingName(std::string_view name);

// A name as it is compared with default names: trimmed of white space and line breaks, case and
// diacritics folded (the same for every locale).
std::string foldedRingName(std::string_view name);

// The default name of a position from 2 on: the base name, a blank and the position's numeral, cut
// to the longest ring name.
std::string defaultRingName(std::string_view baseName, int position);

// Ring ids of rings of their own mapped to their positions 1...8: stored positions first (the first
// ring to store a position keeps it), then position 1 for the first ring of its own when it is free
// and that ring has none, then free positions 2...8 for rings whose name is that position's default.
std::unordered_map<Uuid, int> identityPositions(const DuziConfiguration& configuration);

// The base of default names: the trimmed name of the ring of its own at position 1, or the brand
// name when it is blank or no ring holds position 1.
std::string identityBaseName(const DuziConfiguration& configuration);

// The identity for the next ring of its own: the first free position whose default name no ring of
// its own already has; else the lowest free position (8 when all are taken), numbered on with " 2",
// " 3"… until the name is unused.
NewDuziIdentity freshDuziIdentity(const DuziConfiguration& configuration);
inline std::string freshDuziName(const DuziConfiguration& configuration)
{
    return freshDuziIdentity(configuration).name;
}

// The symbols offered for rings: the eight identity symbols, two marks of the program, then the
// line icons (names with "lc.") that are not already among the identity symbols, in their order.
std::vector<std::string> duziSymbolChoices(const std::vector<std::string>& lineIconNames);

} // namespace vorn
