#pragma once
// Which ring the settings preview shows, and how that choice came about. The controller holds one
// (published); the settings pages read it and change it through the controller.

#include "base/Uuid.h"

#include <optional>

namespace vorn {

struct DuziPreviewSelection {
    // An app-ring preview put aside so that it can be resumed.
    struct Suspended {
        Uuid profileID;               // the app ring
        std::optional<Uuid> duziID;   // the ring of it that the preview showed

        friend bool operator==(const Suspended&, const Suspended&) = default;
    };

    std::optional<Uuid> appViewDuziID;  // while an app ring is edited: the ring of it the preview shows
    std::optional<Suspended> suspended;
    bool chosenByHand = false;          // the preview no longer follows the front app
    bool followedOnOpen = false;        // already followed the last ring opening since the window showed

    friend bool operator==(const DuziPreviewSelection&, const DuziPreviewSelection&) = default;
};

} // namespace vorn
