#pragma once
// The sounds of ring events, for the ring panel and the action runner: which design's sound an event
// plays (the event's own voice, else the configuration's voice, else the design of the ring on
// screen), at the configured volume, and nothing at all while sounds are off. The switches come from
// the process-wide copies in DuziFeedback. The sound bank behind `DuziSoundPlayer` is filled in by
// the sounds side. Main thread only.

#include "model/DuziSoundEvent.h"
#include "model/DuziThemeKind.h"

namespace vorn {

class DuziSoundPlayer {
public:
    virtual ~DuziSoundPlayer() = default;
    // Plays the event's sound of the design; a hover sooner than `hoverInterval` after the previous
    // one is dropped by the player. Never reports a failure.
    virtual void play(DuziSoundEvent event, DuziThemeKind design, double volume, double gain, double hoverInterval) = 0;
};

class DuziFeedbackSounds {
public:
    static constexpr double gain = 1.0;
    static constexpr double hoverInterval = 0.07; // seconds

    explicit DuziFeedbackSounds(DuziSoundPlayer& player) : player_(player) {}

    void play(DuziSoundEvent event);
    // The ring panel sets it each time it presents a ring, before its "open" sound.
    void setShownDesign(DuziThemeKind design) { shownDesign_ = design; }
    // The design whose sound the event plays now.
    DuziThemeKind designFor(DuziSoundEvent event) const;

private:
    DuziSoundPlayer& player_;
    DuziThemeKind shownDesign_ = DuziThemeKind::original;
};

} // namespace vorn
