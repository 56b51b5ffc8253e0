#pragma once
// The texts around a setup import: the confirmation before a parsed setup replaces the live one
// ("Replace your setup?") and the information after it was applied ("Setup imported"), with the
// counts they are made from.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziSetupParsed.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziSetupCounts {
    std::size_t ownRings = 0;
    std::size_t groupFans = 0;
    std::size_t appRings = 0;
    std::size_t linkedApps = 0;
    friend bool operator==(const DuziSetupCounts&, const DuziSetupCounts&) = default;
};

struct DuziDialogText {
    std::string title;
    std::string body; // paragraphs joined by an empty line
    friend bool operator==(const DuziDialogText&, const DuziDialogText&) = default;
};

DuziSetupCounts summaryCounts(const DuziConfiguration& configuration, const std::optional<DuziAppProfileSet>& appRings);
// Run slots in every ring of the parsed configuration and of every parsed app ring.
std::size_t runSlotCount(const DuziSetupParsed& parsed);

// "" for 0, else " and " + count + " group fan" (+ "s").
std::string groupFanPhrase(std::size_t count);
// appRings + " app ring(s) (" + apps + " app(s))".
std::string appDuziCountPhrase(std::size_t appRings, std::size_t apps);

DuziDialogText replacePreview(const DuziSetupCounts& now, const DuziSetupCounts& file, bool fileCarriesAppRings,
                              std::size_t runSlots);

DuziDialogText importSummary(const DuziSetupParsed& parsed, std::size_t ownRings, std::size_t appRings,
                             bool appRingsLeftAsTheyWere, const std::vector<std::string>& appsNotInstalled,
                             const std::vector<std::string>& missingSlots);

} // namespace vorn
