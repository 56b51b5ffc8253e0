#pragma once
// The checks that bound what an imported file may carry, shared by the setup import and the app-ring
// import: the bundle-identifier rule, the rules for slots (texts, run texts, names of shortcuts and
// Quick Actions, menu commands, colours, icon names and paths), the bounds of the settings a
// configuration carries (colours, light colours, sound-event voices, design tunings) and the check of
// one app ring. Each finds the first problem and gives its sentence; none means acceptable.

#include "model/DuziAppProfile.h"
#include "model/DuziConfiguration.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziImportLimits {
    static constexpr std::size_t ringName = 200;        // characters
    static constexpr std::size_t symbolName = 128;      // characters
    static constexpr std::size_t slotTarget = 4096;     // characters
    static constexpr std::size_t slotTitle = 200;       // characters
    static constexpr std::size_t runText = 2000;        // characters
    static constexpr std::size_t runName = 200;         // characters, shortcut and Quick Action names
    static constexpr std::size_t menuTitles = 12;
    static constexpr std::size_t menuTitle = 200;
    static constexpr std::size_t menuKey = 4;
    static constexpr std::size_t menuVersion = 100;
    static constexpr std::size_t menuLocale = 60;
    static constexpr std::size_t fingerprint = 3000;    // a menu command's baseline, like a ledger entry
    static constexpr std::size_t colourText = 64;       // characters of a "#RRGGBB" colour text
    static constexpr std::size_t iconPath = 1024;       // characters of a file or flat icon's path (the decoder stops at 4 KiB)
    static constexpr std::size_t mapEntries = 16;       // light colours, sound events, design tunings
    static constexpr std::size_t mapKey = 64;           // characters of one of their keys
    static constexpr std::size_t appRings = 200;
    static constexpr std::size_t appRingName = 200;
    static constexpr std::size_t ledgerEntries = 5000;
    static constexpr std::size_t ledgerEntry = 3000;
    static constexpr std::size_t appName = 200;
    static constexpr std::size_t appPath = 1024;
    static constexpr std::size_t disabledApps = 2000;
    static constexpr std::size_t linkedApps = 2000;     // assignments of a set, apps of an app-ring file
    static constexpr std::size_t planSummary = 2000;    // an app ring's planning record
    static constexpr std::size_t planSeats = 36;
    static constexpr std::size_t deviceName = 200;      // characters of a device button's device name
    static constexpr std::size_t quotedKey = 40;        // characters of a file's key quoted in a message
};

// 1 to 255 bytes, an ASCII letter or digit first, then only ASCII letters, digits, "-", "." and "_".
bool isValidBundleIdentifier(std::string_view text);
// Any character outside ASCII letters, digits, "-", "." and "_" (an empty text has none).
bool hasInvalidIdentifierCharacters(std::string_view text);

// More than `limit` user-perceived characters (cheap for short texts).
bool longerThan(std::string_view text, std::size_t limit);

// A key taken from a file, fit to quote: control characters removed, cut to 40 characters.
std::string quotedFileKey(std::string_view key);

// The first problem among the configuration's slots, ring by ring.
std::optional<std::string> slotProblem(const DuziConfiguration& configuration);
// The same for one ring's slots.
std::optional<std::string> slotProblem(const DuziGroup& ring);

// The bounds of the configuration's own settings (global look, sound-event voices, design tunings).
std::optional<std::string> settingsBoundsProblem(const DuziConfiguration& configuration);
// A device button whose device name is too long.
bool deviceNameTooLong(const std::optional<DuziHIDSignature>& button);
// The bounds of one ring's colour, device buttons and own look.
std::optional<std::string> ringBoundsProblem(const DuziGroup& ring);

// The first problem of one app ring from a file, or none.
std::optional<std::string> validationProblem(const DuziAppProfile& profile);

} // namespace vorn
