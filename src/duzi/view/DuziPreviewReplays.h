#pragma once
// The settings preview plays the ring's opening, its closing or a fan again on request, with the same
// timing as the live ring, as a timed sequence of its own states under a token; a newer request voids
// every pending step of an older one. A replay that does not set the preview's fade and phase itself
// first puts them back at rest (opaque, shown), so a fan replay that interrupts a fading close never
// leaves the ring invisible. Never runs on the live ring.

#include "duzi/panel/DuziReplay.h"

namespace vorn {

class DuziViewState;

struct DuziPreviewReplays {
    static void play(DuziViewState& state, DuziReplayKind kind);
    static void replayOpening(DuziViewState& state, std::int64_t token);
};

} // namespace vorn
