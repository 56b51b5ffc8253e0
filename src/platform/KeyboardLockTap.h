#pragma once
// The keyboard taken from every program for as long as the keyboard lock is on. Every key, modifier
// and media key that reaches it is dropped. On X11 this is an active grab of the whole keyboard on
// the program's own connection (shared with the ring panel's grab); tests use a fake.

namespace vorn {

class KeyboardLockTap {
public:
    virtual ~KeyboardLockTap() = default;
    // The session lets a grab hold other programs' keys (an X11 session, not a compatibility server
    // inside another display server).
    virtual bool trusted() const = 0;
    // Takes the keyboard for the lock; false when it cannot be had (another program holds it).
    virtual bool take() = 0;
    // Gives the lock's hold back; harmless when nothing is held.
    virtual void release() = 0;
    // While taken: asks the server for the grab again and says whether it still holds.
    virtual bool reassert() = 0;
    // Whether the keyboard could be taken now: takes it and gives it back at once (while it is held,
    // a round trip to the server that re-asserts it).
    virtual bool probe() = 0;
};

} // namespace vorn
