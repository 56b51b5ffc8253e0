#pragma once
// One connected mouse as the settings rows list it.

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

struct DuziMouse {
    std::string id;   // the device's location written in decimal, else its name
    std::string name; // product, else manufacturer, else "Pointing device"
    std::optional<std::int64_t> buttonCount; // the highest Button-page usage, when at least 1

    // The name alone, or the name and ", N buttons" when it declares two or more.
    std::string summary() const;

    friend bool operator==(const DuziMouse&, const DuziMouse&) = default;
};

} // namespace vorn
