/*
 * Copies the feedback fields into static members, so a later configuration change stays unseen
 * until adopt runs again.
 */
#include "app/DuziFeedback.h"

#include "model/DuziConfiguration.h"

namespace vorn {

void DuziFeedback::adopt(const DuziConfiguration& configuration)
{
    playsFeedback = configuration.playsFeedback;
    playsSounds = configuration.playsSounds;
    soundVolume = configuration.soundVolume;
    soundVoice = configuration.soundVoice;
    soundEventVoices = configuration.soundEventVoices;
}

} // namespace vorn
