#pragma once
// Global hot keys through passive key grabs on the root window. Each shortcut is grabbed four
// times, with and without Caps Lock and Num Lock, so it works whatever those are set to. A grab
// the server refuses (another client holds the combination) is reported, and whatever part of it
// was taken is given back. Key auto-repeat is made detectable and repeated presses are dropped, so
// a held shortcut gives one press and one release.

#include "platform/HotKeyGrabber.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ModifierMap.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

class X11HotKeyGrabber final : public HotKeyGrabber {
public:
    explicit X11HotKeyGrabber(X11Connection& connection);
    ~X11HotKeyGrabber() override;

    HotKeyGrabResult grab(std::uint32_t id, const KeyChord& chord) override;
    void release(std::uint32_t id) override;
    void setEventSink(EventSink sink) override;
    void setSuspended(bool suspended) override { suspended_ = suspended; }

    // The X key code and modifier mask a chord is grabbed with, or none for a key this keyboard
    // lacks.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> xCombination(const KeyChord& chord) const;

private:
    struct Grab {
        std::uint32_t keyCode = 0;
        std::uint32_t mask = 0;
        std::vector<std::uint32_t> lockVariants; // as they were when grabbed
    };

    void ungrabVariants(const Grab& grab);
    void onEvent(const _XEvent& event);

    X11Connection& connection_;
    X11ModifierMap modifiers_;
    int listener_ = 0;
    EventSink sink_;
    std::map<std::uint32_t, Grab> grabs_;
    struct Down {
        std::uint32_t id = 0;
        std::uint32_t lastPress = 0; // server time (ms) of its press or latest repeat
    };
    // Whether a press of a key already down, `elapsed` ms after its previous press, can be an
    // auto-repeat; a later one is a new press whose release went to another client.
    bool couldRepeat(std::uint32_t elapsed);

    // The id whose key is down, by X key code: its release ends the press even when the modifiers
    // were let go first.
    std::map<std::uint32_t, Down> down_;
    std::uint32_t longestRepeatGap_ = 0; // ms; the server's auto-repeat delay, read when needed
    bool suspended_ = false;
};

} // namespace vorn
