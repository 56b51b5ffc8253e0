#pragma once
// Whether the app's own ring opens instead of a triggered main ring, and why not. The tests run in a
// fixed order and the first that applies decides: no app, app rings off, app switched off, no
// assignment, ring missing, ring empty, ring invalid; otherwise the app's ring opens with its run
// configuration. The same status labels apps on the App rings page. Pure functions.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorn {

struct DuziAppDuziStatus {
    enum class Kind { ready, invalid, noApp, appRingsOff, appSwitchedOff, noAssignment, profileMissing, profileEmpty };

    Kind kind = Kind::noApp;
    std::optional<std::pair<DuziGroup, DuziConfiguration>> opens; // for `ready`
    std::string why;                                              // for `invalid`: the sentence for the user

    friend bool operator==(const DuziAppDuziStatus&, const DuziAppDuziStatus&) = default;
};

// `ring` is the main ring the app ring stands in for; `main` the main configuration.
DuziAppDuziStatus appDuziStatus(const DuziAppProfileSet& set, const std::optional<std::string>& bundleID,
                                const DuziGroup& ring, const DuziConfiguration& main);

// The ring and configuration of `ready`; none for every other status.
std::optional<std::pair<DuziGroup, DuziConfiguration>> appDuziStatusForOpen(const DuziAppProfileSet& set,
                                                                            const std::optional<std::string>& bundleID,
                                                                            const DuziGroup& ring,
                                                                            const DuziConfiguration& main);

// The reason word for the log: "ready", "no-app", "app-rings-off", "app-switched-off",
// "no-assignment", "profile-missing", "profile-empty", or "duzi-invalid:" and the check's code.
std::string openOutcome(const DuziAppProfileSet& set, const std::optional<std::string>& bundleID,
                        const DuziGroup& ring, const DuziConfiguration& main);

} // namespace vorn
