#pragma once
// Which app uses which app ring: the app's bundle identifier (compared exactly, case and all), its
// display name and location, the app ring's identity, and the app's own mouse and device button.

#include "base/Uuid.h"
#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

struct DuziAppAssignment {
    std::string bundleID;
    std::string name;
    std::optional<std::string> path;
    Uuid profileID;
    std::optional<std::int64_t> mouseButton; // only 1 to 31 counts as a button
    std::optional<DuziHIDSignature> hidButton;

    // Keys in field order, optional ones left out when absent.
    // "bundleID", "name" and "profileID" are required; null counts as missing for the others.

    friend bool operator==(const DuziAppAssignment&, const DuziAppAssignment&) = default;
};

} // namespace vorn
