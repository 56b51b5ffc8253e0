#pragma once
// The one check of a configuration against the limits of the model: at least one ring and at most
// 1024, at most 8 of their own when asked, distinct ring identities, 1 to 3 layers (1 for Solaris),
// 2 to 12 slots a layer, acceptable pictures, group slots that open rings of the configuration, and
// size and volume within range. It finds the first problem and reports it as a sentence for the user
// or as a short code for logs; imports add the test that no ring opens itself through its fans.
// Read-only.

#include "model/DuziConfiguration.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziConfigurationProblem {
    std::string code;     // "no-rings", "too-many-rings", ... (empty for the fan-loop test of imports)
    std::string sentence; // for the user
    friend bool operator==(const DuziConfigurationProblem&, const DuziConfigurationProblem&) = default;
};

std::optional<DuziConfigurationProblem> firstConfigurationProblem(const DuziConfiguration& configuration,
                                                                   bool ownDuziLimit);

std::optional<std::string> validationMessage(const DuziConfiguration& configuration, bool ownDuziLimit);
std::optional<std::string> validationIssue(const DuziConfiguration& configuration, bool ownDuziLimit);
// validationMessage, then the loop test: a ring that opens itself through its group fans.
std::optional<std::string> importValidationMessage(const DuziConfiguration& configuration, bool ownDuziLimit);
// The checks of an imported setup, for the configuration stored in the settings: a stored one is
// no more trusted than a file, since anything may have written it.
std::optional<std::string> storedConfigurationProblem(const DuziConfiguration& configuration);

} // namespace vorn
