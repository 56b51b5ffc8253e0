#pragma once
// What one external pointing device declares about itself: its standard buttons beyond the left one
// and its extra controls (consumer keys, vendor one-bit controls). Interfaces of one device with the
// same name, vendor and product make one inventory.

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziMouseInventory {
    std::string name;
    std::optional<std::int64_t> vendorID;
    std::optional<std::int64_t> productID;
    std::vector<std::int64_t> standardButtons;   // ascending, without repeats
    std::vector<DuziHIDSignature> extraControls; // in element order, one per page and usage

    // "Name: 5 buttons declared (Right button, ... beyond the left), 1 extra control".
    std::string summary() const;

    friend bool operator==(const DuziMouseInventory&, const DuziMouseInventory&) = default;
};

} // namespace vorn
