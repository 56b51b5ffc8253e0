#pragma once
// The ring panel's host services over the rest of the program: the ring's sounds (the feedback
// sounds with the live sound switch, the bank's wake and idle pause), memory relief, and the screens'
// description.

#include "app/DuziFeedbackSounds.h"
#include "app/DuziScreenDescription.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "duzi/panel/DuziPanelHost.h"
#include "model/DuziConfiguration.h"
#include "sound/DuziSoundBank.h"

#include <functional>

namespace vorn {

class PanelHostWiring final : public DuziPanelHost {
public:
    PanelHostWiring(DuziMemoryRelief& memoryRelief, const ScreenInfo& screens,
                    std::function<const DuziConfiguration&()> liveConfiguration, DuziFeedbackSounds& sounds,
                    DuziSoundBank& bank)
        : memoryRelief_(memoryRelief), screens_(screens), liveConfiguration_(std::move(liveConfiguration)),
          sounds_(sounds), bank_(bank)
    {
    }

    // The panel names its events; a name that is no sound event plays nothing.
    void play(std::string_view soundEvent) override
    {
        if (const auto event = duziCaseNamed<DuziSoundEvent>(soundEvent)) sounds_.play(*event);
    }
    bool soundsOn() const override { return liveConfiguration_().playsSounds; }
    bool hapticsOn() const override { return false; }
    void setShownDesign(DuziThemeKind design) override { sounds_.setShownDesign(design); }
    void wakeSounds() override { bank_.wake(); }
    void scheduleSoundIdlePause(double afterSeconds) override { bank_.scheduleIdlePauseIfReady(afterSeconds); }

    void scheduleMemoryRelief(double afterSeconds) override { memoryRelief_.schedule(afterSeconds); }
    std::string describeScreens() const override { return vorn::describeScreens(screens_); }
    // Rings open over other programs; the program's own windows never hold the ring's keys.
    bool isFrontmost() const override { return false; }

private:
    DuziMemoryRelief& memoryRelief_;
    const ScreenInfo& screens_;
    std::function<const DuziConfiguration&()> liveConfiguration_;
    DuziFeedbackSounds& sounds_;
    DuziSoundBank& bank_;
};

} // namespace vorn
