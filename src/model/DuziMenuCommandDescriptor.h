#pragma once
// One command of an app's menu bar: the app, the path of titles down to the item, and the item's
// shortcut, version and locale as they were when the menu was read.

#include "model/DuziHash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziMenuCommandDescriptor {
    std::string bundleID;
    std::vector<std::string> path; // outermost title first; at most kMenuPathTitles when read
    std::optional<std::string> keyChar;
    std::optional<std::uint16_t> keyCode;
    std::optional<std::uint64_t> keyModifiers;
    std::optional<std::string> appVersion;
    std::optional<std::string> locale;

    // bundleID, U+001F, then the path titles joined by U+001E: the command's identity across
    // snapshots, slots and ledgers, whatever its shortcut, version or locale.
    std::string availabilityKey() const;

    friend bool operator==(const DuziMenuCommandDescriptor&, const DuziMenuCommandDescriptor&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziMenuCommandDescriptor> {
    std::size_t operator()(const vorn::DuziMenuCommandDescriptor& d) const noexcept
    {
        return vorn::duziHashOf(d.bundleID, d.path, d.keyChar, d.keyCode, d.keyModifiers, d.appVersion, d.locale);
    }
};
