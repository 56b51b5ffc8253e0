#pragma once
// Importing an app-ring file into the set: the ring is added beside the others, the file's apps that
// can be given it are worked out (none is linked until the user agrees), and the outcome or the
// failure becomes one sentence. Also the place where an app-ring file does not decode, in words.

#include "apprings/DuziAppRingFile.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziFileKind.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

namespace DuziFileImport {

struct AppDuziOutcome {
    Uuid profileID;
    std::vector<DuziAppAssignment> offered;     // file order; the new ring's id, no buttons
    std::vector<std::string> keptOnTheirOwnDuzi; // names of apps that already have a ring
    std::size_t skipped = 0;
    bool keptInactiveTriggers = false;

    std::string message() const;
    friend bool operator==(const AppDuziOutcome&, const AppDuziOutcome&) = default;
};

// The file's bytes, the set (changed only on success) and the program's own bundle identifier.
Result<AppDuziOutcome, DuziAppProfileSet::ImportError> importAppDuzi(std::string_view data, DuziAppProfileSet& set,
                                                                      std::string_view ownBundleID);

// Links the offered apps that still have no ring to the imported ring; the names of those linked.
std::vector<std::string> assignOfferedApps(const std::vector<DuziAppAssignment>& offered, const Uuid& profileID,
                                           DuziAppProfileSet& set);

// The sentence for a failed import, ending "Nothing was changed.".
std::string appDuziErrorMessage(const DuziAppProfileSet::ImportError& error, std::string_view data);

// One step of a path into a decoded document: a named key or a position in a list.
struct PathStep {
    std::string key;
    std::optional<std::size_t> index;
    friend bool operator==(const PathStep&, const PathStep&) = default;
};

// "profile.configuration.groups[0]"; "the top level" for an empty path. File keys are cut to 40
// characters without control characters.
std::string codingPathText(const std::vector<PathStep>& path, const std::optional<std::string>& missingKey = std::nullopt);

// Where the bytes do not decode as an app-ring file, as a phrase; none when they decode.
std::optional<std::string> appDuziDecodeProblem(std::string_view data);

} // namespace DuziFileImport
} // namespace vorn
