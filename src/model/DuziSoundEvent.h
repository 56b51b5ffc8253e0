#pragma once
// The moments a ring plays a sound for. Their names are the keys of the configuration's
// soundEventVoices, so they are stored names and must not change.

#include "model/DuziCaseNames.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vorn {

enum class DuziSoundEvent { open, hover, select, close, fan, back, error };

inline constexpr std::array<std::string_view, 7> kDuziSoundEventNames{"open", "hover", "select", "close",
                                                                      "fan",  "back",  "error"};

template <>
struct DuziCaseNames<DuziSoundEvent> {
    static constexpr std::array<std::string_view, 7> names = kDuziSoundEventNames;
};

constexpr std::string_view name(DuziSoundEvent event)
{
    return kDuziSoundEventNames[static_cast<std::size_t>(event)];
}

} // namespace vorn
