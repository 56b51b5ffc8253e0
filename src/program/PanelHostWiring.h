#pragma once
// The ring panel's host services over the rest of the program: memory relief, the screens'
// description and the live configuration's sound switch. Sounds stay silent until the sound bank
// exists.

#include "app/DuziScreenDescription.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "duzi/panel/DuziPanelHost.h"
#include "model/DuziConfiguration.h"

#include <functional>

namespace vorn {

class PanelHostWiring final : public DuziPanelHost {
public:
    PanelHostWiring(DuziMemoryRelief& memoryRelief, const ScreenInfo& screens,
                    std::function<const DuziConfiguration&()> liveConfiguration)
        : memoryRelief_(memoryRelief), screens_(screens), liveConfiguration_(std::move(liveConfiguration))
    {
    }

    void play(std::string_view) override {}
    bool soundsOn() const override { return liveConfiguration_().playsFeedback; }
    bool hapticsOn() const override { return false; }
    void setShownDesign(DuziThemeKind) override {}
    void wakeSounds() override {}
    void scheduleSoundIdlePause(double) override {}

    void scheduleMemoryRelief(double afterSeconds) override { memoryRelief_.schedule(afterSeconds); }
    std::string describeScreens() const override { return vorn::describeScreens(screens_); }
    // Rings open over other programs; the program's own windows never hold the ring's keys.
    bool isFrontmost() const override { return false; }

private:
    DuziMemoryRelief& memoryRelief_;
    const ScreenInfo& screens_;
    std::function<const DuziConfiguration&()> liveConfiguration_;
};

} // namespace vorn
