#pragma once
// The session-wide watch over the standard mouse buttons (never the left button, never the wheel).
// Buttons use the program's numbers (0 left, 1 right, 2 middle, 3 back, 4 forward, n further ones);
// a real tap translates them at its edge.
//
// Every press and release it sees reaches the handler once, on the main thread. Presses of the
// taken buttons never reach the app under the pointer, and neither do their releases; every other
// event reaches it whatever the handler answers (the answer says what the logic meant, for taps
// that can act on it and for tests). The rewrite turns one button into another for everyone.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace vorn {

struct MouseButtonEvent {
    std::int64_t button = 0;
    bool isPress = true;
    bool isOurs = false; // the program sent it itself

    friend bool operator==(const MouseButtonEvent&, const MouseButtonEvent&) = default;
};

struct MouseTapVerdict {
    enum class Kind { pass, swallow, rewrite };
    Kind kind = Kind::pass;
    std::int64_t rewriteTo = 0; // for `rewrite`

    static MouseTapVerdict pass() { return {}; }
    static MouseTapVerdict swallow() { return {Kind::swallow, 0}; }
    static MouseTapVerdict rewrite(std::int64_t to) { return {Kind::rewrite, to}; }
    friend bool operator==(const MouseTapVerdict&, const MouseTapVerdict&) = default;
};

struct MouseButtonRemap {
    std::int64_t from = 0;
    std::int64_t to = 0;
    friend bool operator==(const MouseButtonRemap&, const MouseButtonRemap&) = default;
};

class MouseButtonTap {
public:
    using Handler = std::function<MouseTapVerdict(const MouseButtonEvent&)>;

    virtual ~MouseButtonTap() = default;

    // Makes the tap; false when the system refuses (then nothing was made).
    virtual bool create(Handler handler) = 0;
    // Removes the tap, its grabs and any rewrite it applied. Safe from inside the handler.
    virtual void destroy() = 0;

    virtual bool exists() const = 0;
    virtual bool portValid() const = 0; // its link to the system is alive
    virtual bool enabled() const = 0;   // it holds everything it was asked to take
    virtual bool inRunLoop() const = 0; // its events are being served
    // Tries again to take what it was asked to take.
    virtual void enable() = 0;

    // The buttons whose presses and releases are taken from the app under the pointer.
    virtual void setTakenButtons(std::set<std::int64_t> buttons) = 0;
    // One button turned into another for every app, or none.
    virtual void setRemap(std::optional<MouseButtonRemap> remap) = 0;
};

} // namespace vorn
