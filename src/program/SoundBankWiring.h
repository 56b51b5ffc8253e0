#pragma once
// The sound bank as the controller and the feedback sounds call it: warming a design after launch,
// and playing a ring event's sound.

#include "app/DuziFeedbackSounds.h"
#include "app/ports/DuziSoundBankService.h"
#include "sound/DuziSoundBank.h"

namespace vorn {

class SoundBankWiring final : public DuziSoundBankService, public DuziSoundPlayer {
public:
    explicit SoundBankWiring(DuziSoundBank& bank) : bank_(bank) {}

    void warm(DuziThemeKind design) override { bank_.warm(design); }
    void play(DuziSoundEvent event, DuziThemeKind design, double volume, double gain, double hoverInterval) override
    {
        bank_.play(event, design, volume, static_cast<float>(gain), hoverInterval);
    }

private:
    DuziSoundBank& bank_;
};

} // namespace vorn
