#pragma once
// The feedback and sound settings that the ring panel, the action runner and the feedback sounds read
// at the moment they need them, without going through the controller: process-wide copies of five
// fields of the live configuration. Only the ring controller writes them (adopt), on the main thread,
// whenever the configuration it works on changes; readers are on the main thread too.

#include "model/DuziThemeKind.h"

#include <map>
#include <optional>
#include <string>

namespace vorn {

struct DuziConfiguration;

struct DuziFeedback {
    static inline bool playsFeedback = true;
    static inline bool playsSounds = true;
    static inline double soundVolume = 0.5;
    static inline std::optional<DuziThemeKind> soundVoice;
    static inline std::map<std::string, DuziThemeKind> soundEventVoices;

    // Copies the five fields of `configuration`, all at once.
    static void adopt(const DuziConfiguration& configuration);
};

} // namespace vorn
