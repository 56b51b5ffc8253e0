#pragma once
// The note on the App rings page about the main ring's seat count: shown only while app rings are on
// and the main ring has more than eight seats, it names the automatic app rings that came out with
// fewer buttons than seats (the app has fewer commands), or says that it will.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziAppRingsFillNote {
    bool someShort = false; // the orange warning sign instead of the grey information sign
    std::int64_t seats = 0;
    std::string title;
    std::string explanation;
    friend bool operator==(const DuziAppRingsFillNote&, const DuziAppRingsFillNote&) = default;
};

// `published` is the configuration the controller publishes (an app ring's while one is edited).
std::optional<DuziAppRingsFillNote> appRingsFillNote(const DuziAppProfileSet& set, const DuziConfiguration& published);

// Wanted minus filled is at least one for an automatic ring with a record of its planning.
bool isShortAppRing(const DuziAppProfile& profile);

} // namespace vorn
