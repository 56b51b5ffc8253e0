#pragma once
// Everything an app's menu bar offered at one moment, as the menu cache file keeps it. Reading keeps
// at most kSnapshotItems items (see DuziJsonFields.h).

#include "model/DuziHash.h"
#include "model/DuziMenuCommandDescriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziMenuItemSnapshot {
    DuziMenuCommandDescriptor descriptor;
    bool isEnabled = false;
    bool canPress = false;

    friend bool operator==(const DuziMenuItemSnapshot&, const DuziMenuItemSnapshot&) = default;
};

struct DuziMenuSnapshot {
    std::string bundleID;
    std::optional<std::string> appName;
    std::optional<std::string> appVersion;
    std::optional<std::string> locale;
    std::vector<DuziMenuItemSnapshot> items; // in reading order
    bool complete = false; // false when reading failed, hit a limit or ran out of time
    std::int64_t elapsedMilliseconds = 0;
    double capturedAt = 0; // seconds since 1970

    friend bool operator==(const DuziMenuSnapshot&, const DuziMenuSnapshot&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziMenuItemSnapshot> {
    std::size_t operator()(const vorn::DuziMenuItemSnapshot& i) const noexcept
    {
        return vorn::duziHashOf(i.descriptor, i.isEnabled, i.canPress);
    }
};

template <>
struct std::hash<vorn::DuziMenuSnapshot> {
    std::size_t operator()(const vorn::DuziMenuSnapshot& s) const noexcept
    {
        return vorn::duziHashOf(s.bundleID, s.appName, s.appVersion, s.locale, s.items, s.complete,
                                s.elapsedMilliseconds, s.capturedAt);
    }
};
