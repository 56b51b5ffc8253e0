#pragma once
// Exporting and importing one app ring as the App rings page runs them, without the window. Each
// returns the page's notice (one sentence), or none when there is nothing to say.

#include "apprings/DuziFileChooser.h"
#include "apprings/DuziFileImport.h"
#include "model/DuziAppProfileSet.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Asks where to save (proposing the ring's name + " app ring.json") and writes the file atomically.
// None when written, cancelled or when the ring is not in the set; "Could not write that file: " and
// the reason when writing fails.
std::optional<std::string> exportAppRing(const DuziAppProfileSet& set, const Uuid& profileID, DuziFileChooser& chooser);

struct DuziAppRingImportResult {
    std::optional<std::string> notice;                     // none when cancelled
    std::optional<DuziFileImport::AppDuziOutcome> outcome; // when a ring was added
};

// Chooses a file, refuses one over 64 MiB before reading it, imports it into the set (changed only on
// success) and gives the notice: the failure's sentence, or the outcome's.
DuziAppRingImportResult importAppRingFile(DuziFileChooser& chooser, DuziAppProfileSet& set,
                                          std::string_view ownBundleID);

} // namespace vorn
