#pragma once
// Where the pointer is and what is held, as the display server reports it: the position in
// display pixels with the origin at the top-left of the whole desktop and y growing downwards
// (turning it into the ring's coordinates belongs to the screen service), the mouse buttons down
// and the modifier keys held, both raw and in the stored macOS flag form.

#include <cstdint>
#include <functional>
#include <optional>

namespace vorn {

namespace PointerButton {
inline constexpr std::uint32_t left = 1u << 0;
inline constexpr std::uint32_t middle = 1u << 1;
inline constexpr std::uint32_t right = 1u << 2;
inline constexpr std::uint32_t back = 1u << 3;
inline constexpr std::uint32_t forward = 1u << 4;
} // namespace PointerButton

struct PointerState {
    int x = 0;
    int y = 0;
    std::uint32_t buttons = 0;          // PointerButton bits
    std::uint32_t rawModifierState = 0; // the display server's own modifier/button mask
    std::uint64_t macModifiers = 0;     // shift, control, option, command, caps lock in macOS form
    friend bool operator==(const PointerState&, const PointerState&) = default;
};

class PointerQuery {
public:
    virtual ~PointerQuery() = default;
    // None when the display cannot be asked.
    virtual std::optional<PointerState> pointerState() = 0;
    // Calls `wake` once, on the main thread, at the pointer's next move or a key let go, so a caller
    // that has seen nothing change may stop asking. False when this display cannot tell.
    virtual bool wakeOnNextActivity(std::function<void()>) { return false; }
    virtual void stopWaking() {}
};

} // namespace vorn
