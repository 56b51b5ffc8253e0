#pragma once
// The controller's mouse plan as the buttons-in-use chips read it: who holds an input (`DuziChipOwner`,
// the page's copy of the controller's owners), the inputs claimed twice and the inputs that open
// something. The program fills it from the controller's own plan, with inactive claims included.

#include "base/Uuid.h"

#include <string>
#include <vector>

namespace vorn {

struct DuziChipOwner {
    enum class Kind {
        duzi,     // a ring's own button
        global,   // a ring's global button
        frontApp, // a ring's app-ring button
        app,      // an app's own ring, by bundle identifier
        remap,    // the input that acts as the middle button
    };
    Kind kind = Kind::duzi;
    Uuid ring;            // duzi, global, frontApp
    std::string bundleID; // app
    friend bool operator==(const DuziChipOwner&, const DuziChipOwner&) = default;
};

struct DuziButtonsInUsePlan {
    struct Claim {
        DuziChipOwner owner;
        std::string wording; // e.g. "Work's mouse button", "Mail's own ring button"
        friend bool operator==(const Claim&, const Claim&) = default;
    };
    struct Conflict {
        std::string inputTitle;
        Claim winner;
        std::vector<Claim> losers;
        friend bool operator==(const Conflict&, const Conflict&) = default;
    };
    struct Binding {
        std::string inputTitle;
        Claim claim;
        friend bool operator==(const Binding&, const Binding&) = default;
    };
    std::vector<Conflict> conflicts;
    std::vector<Binding> bindings;
    friend bool operator==(const DuziButtonsInUsePlan&, const DuziButtonsInUsePlan&) = default;
};

} // namespace vorn
