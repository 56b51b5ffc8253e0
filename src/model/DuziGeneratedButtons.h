#pragma once
// How the first ring of an automatic app ring was planned: the planning version, how many buttons
// came from verified presets or the app's menus, a short summary, and the seats filled with commands
// that are not verified presets. Stale records (version 1 or below) make the ring planned again, and
// so does a plan made while the app's menus were still to come.

#include "model/DuziKeystroke.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziFallbackSeat {
    std::int64_t layer = 0;
    std::int64_t slot = 0;
    std::string title;
    DuziKeystroke keystroke;

    friend bool operator==(const DuziFallbackSeat&, const DuziFallbackSeat&) = default;
};

struct DuziGeneratedButtons {
    static constexpr std::int64_t currentVersion = 2;

    std::int64_t version = currentVersion;
    std::int64_t specificCount = 0;
    std::string summary;
    std::optional<std::vector<std::int64_t>> layout;
    std::optional<std::int64_t> wanted;
    std::optional<std::int64_t> filled;
    std::optional<bool> usedMenus;
    std::optional<std::vector<DuziFallbackSeat>> fallbacks;
    // The menus were asked but did not answer in time: the ring holds what the tables gave until they do.
    std::optional<bool> menusPending;

    friend bool operator==(const DuziGeneratedButtons&, const DuziGeneratedButtons&) = default;
};

} // namespace vorn
