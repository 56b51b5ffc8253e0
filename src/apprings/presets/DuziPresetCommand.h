#pragma once
// One command a button can carry: its caption, its symbol and its shortcut (a macOS virtual key code
// and modifier flags, 0 for a plain key).

#include "model/DuziHash.h"

#include <cstdint>
#include <string>

namespace vorn {

struct DuziPresetCommand {
    std::string title;
    std::string symbol;
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    friend bool operator==(const DuziPresetCommand&, const DuziPresetCommand&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziPresetCommand> {
    std::size_t operator()(const vorn::DuziPresetCommand& c) const noexcept
    {
        return vorn::duziHashOf(c.title, c.symbol, c.keyCode, c.modifiers);
    }
};
