#pragma once
// The menu command a keystroke slot presses instead of sending its keys, with who put it there and,
// for a command the system placed, the slot's fingerprint at that time.

#include "model/DuziCaseNames.h"
#include "model/DuziHash.h"
#include "model/DuziMenuCommandDescriptor.h"

#include <optional>
#include <string>

namespace vorn {

enum class DuziSmartOrigin { generated, manual };

template <>
struct DuziCaseNames<DuziSmartOrigin> {
    static constexpr std::array<std::string_view, 2> names{"generated", "manual"};
};

struct DuziSmartCommand {
    DuziMenuCommandDescriptor descriptor;
    DuziSmartOrigin origin = DuziSmartOrigin::manual;
    std::optional<std::string> baseline; // the slot's smartFingerprint when the system placed it

    friend bool operator==(const DuziSmartCommand&, const DuziSmartCommand&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziSmartCommand> {
    std::size_t operator()(const vorn::DuziSmartCommand& c) const noexcept
    {
        return vorn::duziHashOf(c.descriptor, c.origin, c.baseline);
    }
};
