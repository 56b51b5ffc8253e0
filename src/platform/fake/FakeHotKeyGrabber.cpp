/*
 * Keeps granted chords in a map by id; feed searches that map for a chord and passes the id it
 * finds to the sink.
 */
#include "platform/fake/FakeHotKeyGrabber.h"

#include <algorithm>

namespace vorn {

HotKeyGrabResult FakeHotKeyGrabber::grab(std::uint32_t id, const KeyChord& chord)
{
    ++grabCalls_;
    if (!chord.isUsableSystemWide()) return HotKeyGrabResult::noModifier;
    if (std::find(missingKeys_.begin(), missingKeys_.end(), chord.keyCode) != missingKeys_.end())
        return HotKeyGrabResult::unknownKey;
    if (std::find(heldElsewhere_.begin(), heldElsewhere_.end(), chord) != heldElsewhere_.end())
        return HotKeyGrabResult::heldByAnotherProgram;
    // Refusals return earlier, so a refused id keeps the chord it had, while a granted one
    // replaces it.
    grabbed_[id] = chord;
    return HotKeyGrabResult::grabbed;
}

void FakeHotKeyGrabber::release(std::uint32_t id)
{
    grabbed_.erase(id);
}

bool FakeHotKeyGrabber::feed(const KeyChord& chord, HotKeyPhase phase)
{
    for (const auto& [id, grabbedChord] : grabbed_) {
        if (grabbedChord == chord) {
            const std::uint32_t found = id; // the sink may change `grabbed_`
            if (sink_) sink_({found, phase});
            // Returning at once keeps the loop off a map the sink may have changed.
            return true;
        }
    }
    return false;
}

} // namespace vorn
