#pragma once
// An app's own mouse and device button, as the app-ring set hands them to the trigger routing.

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

struct DuziAppButtonClaim {
    std::string bundleID;
    std::optional<std::int64_t> mouseButton;
    std::optional<DuziHIDSignature> hidButton;
    friend bool operator==(const DuziAppButtonClaim&, const DuziAppButtonClaim&) = default;
};

} // namespace vorn
