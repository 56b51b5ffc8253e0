#pragma once
// The setup file: a user's whole setup in one JSON document (format "vorn.setup", version 2) that is
// exported, exchanged and imported. Reading it (`parse`) treats every byte as untrusted: the size is
// bounded before anything is read, the JSON nesting is bounded, every text and list is bounded by the
// checks, small faults are repaired with a sentence for the import summary, and every run slot that
// arrives is marked not reviewed. A bare configuration document reads as version 1; an app-ring file
// is recognised and refused with its own failure, so that the caller can offer the app-ring import.

#include "base/Json.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziMouseSettings.h"
#include "model/DuziSetupParsed.h"
#include "model/json/DuziJsonCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziSetupFile {
    static constexpr std::string_view setupFormat = "vorn.setup";
    static constexpr std::int64_t currentVersion = 2;
    // The largest file that is read at all: 64 MiB.
    static constexpr std::size_t largestFile = 67108864;
    // Containers this far below the top-level object are not searched for technical keys.
    static constexpr int liveReferenceDepth = 63;
    // The bounds of the free-form ledger and of the exporter's note.
    static constexpr std::size_t ledgerValues = 100000;
    static constexpr std::size_t ledgerDepth = 64;
    static constexpr std::size_t ledgerText = 64 * 1024;
    static constexpr std::size_t exportedByLength = 200;

    std::string format = std::string(setupFormat);
    std::int64_t version = currentVersion;
    std::optional<std::string> exportedBy;
    DuziConfiguration configuration;
    std::optional<DuziAppProfileSet> appRings;
    std::optional<DuziSetupLedger> ledger;
    std::optional<DuziMouseSettings> mouse;

    // The brand name, a blank and the present ones of the short version and "build " + the build,
    // joined by blanks; the brand name alone when both are missing.
    static std::string exportedByText(const std::optional<std::string>& shortVersion,
                                      const std::optional<std::string>& build);

    // Indented JSON with the keys of every object in ascending order; none when a value cannot be
    // written (a number JSON cannot carry, text that is not UTF-8).
    static std::optional<std::string> encodedJSON(const DuziSetupFile& file);

    static Result<DuziSetupParsed, DuziSetupFailure> parse(std::string_view bytes);

    // The checks and repairs of a file's configuration and app ring set; a sentence refuses the file.
    static std::optional<std::string> checkConfiguration(DuziConfiguration& configuration,
                                                         std::vector<std::string>& repairs);
    static std::optional<std::string> checkAppRings(DuziAppProfileSet& set, std::vector<std::string>& repairs);

    // The technical keys (process numbers, accessibility elements, window numbers) anywhere in the
    // value down to liveReferenceDepth, in the letter case they have, each once, ascending.
    static std::vector<std::string> findLiveReferences(const Json& value, int depth = 0);

    friend bool operator==(const DuziSetupFile&, const DuziSetupFile&) = default;
};

// The file as one JSON object, and read back: "configuration" is required; "format" defaults to
// "vorn.setup" and "version" to 2.
Json toJson(const DuziSetupFile& file);
template <>
Decoded<DuziSetupFile> fromJson<DuziSetupFile>(const Json& json);

// A copy of the value whose objects have their keys in ascending order at every level.
Json sortedKeysJson(const Json& value);

} // namespace vorn
