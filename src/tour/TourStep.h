#pragma once
// One step of the welcome tour: what the card says, where the settings window goes for it, which
// controls are lit, and whether those controls stay usable while the step is on show.

#include "kit/DuziSettingsPage.h"
#include "tour/TourTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct TourStep {
    std::string symbol;
    std::string title;
    std::string body;
    // None keeps the page the user is on.
    std::optional<DuziSettingsPage> page;
    int sub = 0;
    // The first is the one the card is placed against.
    std::vector<TourTarget> targets;
    bool live = false;
};

// The 22 steps, their texts naming the brand as it is now.
std::vector<TourStep> tourSteps();

} // namespace vorn
