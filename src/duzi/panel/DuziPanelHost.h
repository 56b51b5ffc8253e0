#pragma once
// The services of the program that the ring panel uses besides the log: the feedback sounds with their
// switches, the sound engine's wake and idle pause, memory relief after a ring's windows are gone,
// the screens' description for a failed open, and whether this program is the front one. The ring
// controller hands one in; the wiring adapts the program's sound bank and feedback settings.

#include "model/DuziThemeKind.h"

#include <string>
#include <string_view>

namespace vorn {

class DuziPanelHost {
public:
    virtual ~DuziPanelHost() = default;

    // A ring event's sound: "open", "hover", "select", "close", "fan" or "back".
    virtual void play(std::string_view soundEvent) = 0;
    // The sound switch and the haptics switch of the live configuration.
    virtual bool soundsOn() const = 0;
    virtual bool hapticsOn() const = 0;
    // The design of the ring on screen, for the sounds of its events.
    virtual void setShownDesign(DuziThemeKind design) = 0;
    virtual void wakeSounds() = 0;
    virtual void scheduleSoundIdlePause(double afterSeconds) = 0;

    virtual void scheduleMemoryRelief(double afterSeconds) = 0;
    virtual std::string describeScreens() const = 0;
    virtual bool isFrontmost() const = 0;
};

} // namespace vorn
