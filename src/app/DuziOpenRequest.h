#pragma once
// One request to open a ring, as a trigger's handler or a command makes it, and the one road every
// request takes (the ring opener).

#include "app/DuziOpenScope.h"
#include "base/Uuid.h"
#include "duzi/panel/DuziTriggerKind.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziOpenRequest {
    Uuid ring;                               // the ring the trigger claims
    DuziTriggerKind trigger = DuziTriggerKind::programmatic();
    std::optional<int> screen;               // centre on this display instead of at the pointer
    DuziOpenScope scope = DuziOpenScope::automatic;
    std::optional<std::string> bundleID;     // given only by an app's own button
    friend bool operator==(const DuziOpenRequest&, const DuziOpenRequest&) = default;
};

class DuziRingOpening {
public:
    virtual ~DuziRingOpening() = default;
    virtual void openDuzi(const DuziOpenRequest& request) = 0;
};

} // namespace vorn
