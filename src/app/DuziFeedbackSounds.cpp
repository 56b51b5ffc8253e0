/*
 * Picks the design for a ring event and hands it to the player with the current volume; the
 * settings are read afresh on each call.
 */
#include "app/DuziFeedbackSounds.h"

#include "app/DuziFeedback.h"

#include <string>

namespace vorn {

DuziThemeKind DuziFeedbackSounds::designFor(DuziSoundEvent event) const
{
    const auto voice = DuziFeedback::soundEventVoices.find(std::string(name(event)));
    // An event's own voice wins even when a general voice is set.
    if (voice != DuziFeedback::soundEventVoices.end()) return voice->second;
    return DuziFeedback::soundVoice.value_or(shownDesign_);
}

void DuziFeedbackSounds::play(DuziSoundEvent event)
{
    if (!DuziFeedback::playsSounds) return;
    player_.play(event, designFor(event), DuziFeedback::soundVolume, gain, hoverInterval);
}

} // namespace vorn
