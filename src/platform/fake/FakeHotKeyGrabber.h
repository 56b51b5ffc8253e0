#pragma once
// In-memory hot keys for tests of code that registers shortcuts: combinations can be marked as
// held by another program, and presses and releases are fed in by hand.

#include "platform/HotKeyGrabber.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vorn {

class FakeHotKeyGrabber final : public HotKeyGrabber {
public:
    HotKeyGrabResult grab(std::uint32_t id, const KeyChord& chord) override;
    void release(std::uint32_t id) override;
    void setEventSink(EventSink sink) override { sink_ = std::move(sink); }

    // Makes grabs of this chord fail as if another program held it.
    void holdElsewhere(const KeyChord& chord) { heldElsewhere_.push_back(chord); }
    // The other program lets every chord go.
    void releaseElsewhere() { heldElsewhere_.clear(); }
    // Makes grabs of this key code fail as a key the keyboard lacks.
    void removeKey(std::uint16_t keyCode) { missingKeys_.push_back(keyCode); }

    // Feeds a press or release of a grabbed chord; false when nothing grabbed it.
    bool press(const KeyChord& chord) { return feed(chord, HotKeyPhase::pressed); }
    bool releaseKey(const KeyChord& chord) { return feed(chord, HotKeyPhase::released); }

    const std::map<std::uint32_t, KeyChord>& grabbed() const { return grabbed_; }
    int grabCalls() const { return grabCalls_; }

private:
    bool feed(const KeyChord& chord, HotKeyPhase phase);

    EventSink sink_;
    std::map<std::uint32_t, KeyChord> grabbed_;
    std::vector<KeyChord> heldElsewhere_;
    std::vector<std::uint16_t> missingKeys_;
    int grabCalls_ = 0;
};

} // namespace vorn
