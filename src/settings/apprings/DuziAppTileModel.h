#pragma once
// What one app's tile on the App rings page shows, worked out from the app-ring set: the app's ring
// (none when its assignment names a ring that is gone), the other apps sharing it, the state badge,
// the name as it fits, which button stands beside "More", and the help text. Pure.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "settings/apprings/DuziAppRingsEntries.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziTileBadgeColour { grey, orange, red, accent };
enum class DuziTileButton { none, setUp, edit };

struct DuziAppTileModel {
    std::string name;      // cut to fit the tile
    std::optional<Uuid> profileID;
    std::vector<std::string> sharedWith;
    bool off = false;      // the app is switched off
    bool ringsOn = true;
    std::string badge;
    DuziTileBadgeColour badgeColour = DuziTileBadgeColour::grey;
    std::optional<std::string> help;
    std::string ringKind;  // the More button's tooltip
    DuziTileButton button = DuziTileButton::none;
    bool buttonEnabled = true;
    bool showsIcon = true; // else the dashed question mark

    // The badge row as assistive technology reads it.
    std::string badgeAccessibleText() const { return help ? badge + ". " + *help : badge; }
    friend bool operator==(const DuziAppTileModel&, const DuziAppTileModel&) = default;
};

struct DuziTileInputs {
    const DuziAppProfileSet& set;
    const DuziConfiguration& configuration; // the live one
    std::optional<Uuid> editingProfileID;
};

inline constexpr std::size_t tileNameLimit = 28;

// The name whole up to 28 characters, else its first 27 trimmed of spaces and tabs and "…".
std::string tileName(std::string_view name);

// The sentence saying why the app's ring cannot open; none when it can or the configuration has no
// ring.
std::optional<std::string> cantOpenReason(const DuziTileInputs& inputs, const std::string& bundleID);
// "no rings" for a ring without rings, else "needs repair".
std::string cantOpenWord(const DuziTileInputs& inputs, const std::string& bundleID);

DuziAppTileModel appTileModel(const DuziTileInputs& inputs, const DuziAppRingsEntry& entry);

// The profile the app's first assignment names, when it exists, and the other apps using it.
const DuziAppProfile* tileProfile(const DuziAppProfileSet& set, const std::string& bundleID);
std::vector<std::string> sharedWith(const DuziAppProfileSet& set, const std::string& bundleID);

// The icons a closed disclosure row shows: the first seven installed entries with a path.
std::vector<DuziAppRingsEntry> disclosureIcons(const std::vector<DuziAppRingsEntry>& entries);

} // namespace vorn
