#pragma once
// What the controller's wheel-feel operations need of the input devices: whether they may be read,
// holding the device watching open while a read runs, the three reads (each retried a number of
// times while no Logitech link is ready yet; none when no answer came), and the two writes.
// Answers arrive on the main thread.

#include <functional>
#include <optional>

namespace vorn {

class DuziMouseFeelDevices {
public:
    using Answer = std::function<void(std::optional<bool>)>;

    virtual ~DuziMouseFeelDevices() = default;

    virtual bool canReadDevices() const = 0;
    // True while the device watching runs for something else already.
    virtual bool isWatching() const = 0;
    // Keeps the watching running (an observer that does nothing) or lets it go again.
    virtual void holdWatching(bool hold) = 0;

    virtual void readRatchet(int tries, Answer answer) = 0;
    virtual void readSmoothScrolling(int tries, Answer answer) = 0;
    // True when a ready device offers the gesture button, false when none does; none when no
    // device became ready.
    virtual void readGestureOffered(int tries, Answer answer) = 0;

    // The ratchet (true) or free spin to every device with a wheel ratchet; the choice is stored first.
    virtual void writeRatchet(bool ratchet) = 0;
    // Stores the smooth-scrolling mode and applies it to every device with a hi-res wheel.
    virtual void setSmoothScrolling(bool on) = 0;
};

} // namespace vorn
