#pragma once
// The apps used most recently, newest first, at most 40, kept in the defaults under
// "vorn.recentApps" as a plain list of bundle identifiers. The preview's app switcher shows them.
// Main thread only.

#include "base/Published.h"
#include "platform/Defaults.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class DuziRecentApps {
public:
    static constexpr std::string_view defaultsKey = "vorn.recentApps";
    static constexpr std::size_t limit = 40;
    // A stored entry longer than this is not an identifier we wrote; it is left out when reading.
    static constexpr std::size_t maximumIdentifierBytes = 1024;

    // Reads the stored list once; anything but a list of texts starts an empty list.
    explicit DuziRecentApps(Defaults& defaults);

    // Puts the app first. Nothing for an empty identifier or the app already first (no write then).
    void note(std::string_view bundleID);

    Published<std::vector<std::string>> order;

private:
    Defaults& defaults_;
};

} // namespace vorn
