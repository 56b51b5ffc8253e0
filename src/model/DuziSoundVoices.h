#pragma once
// Edits of the configuration's sound voices that more than one caller makes.

#include "model/DuziConfiguration.h"
#include "model/DuziSoundEvent.h"

#include <string>

namespace vorn {

// The moment plays the voice chosen above it again (soundVoice, else the ring's design); a moment
// without a voice of its own stays as it is.
inline void removeEventVoice(DuziConfiguration& configuration, DuziSoundEvent event)
{
    configuration.soundEventVoices.erase(std::string(name(event)));
}

} // namespace vorn
