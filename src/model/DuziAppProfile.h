#pragma once
// One app ring: its identity and name, a whole configuration of its own (only its rings decide what
// opens; the settings come from the main configuration), whether the program made it and whether the
// user changed it, how its buttons were planned, and the menu commands given to it.

#include "base/Uuid.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGeneratedButtons.h"
#include "model/DuziSmartLedger.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziAppProfile {
    // The longest app ring name a file may carry, in characters; names the program makes stay within it.
    static constexpr std::size_t maximumNameLength = 200;

    Uuid id;
    std::string name;
    DuziConfiguration configuration;
    bool isAutomatic = false;
    bool isCustomised = false;
    std::optional<DuziGeneratedButtons> generated;
    std::optional<DuziSmartLedger> smart;
    // "id", "name" and "configuration" are required; the flags are false and the records absent
    // when missing.

    friend bool operator==(const DuziAppProfile&, const DuziAppProfile&) = default;
};

} // namespace vorn
