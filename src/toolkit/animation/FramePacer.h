#pragma once
// When the next frame of a view is due. Redrawing costs power, so a view draws again only while
// something in it animates (at the display's rate) or while time-driven content asks for ticks at
// its own interval; otherwise it waits for a change of state.

#include <optional>

namespace vorn {

struct FramePacer {
    // Seconds between display refreshes for a screen that reports `refreshRate` Hz. Rates outside
    // 24...240 Hz (or unknown, 0) are taken as 60 Hz.
    static double displayInterval(double refreshRate);

    // Seconds from now until the next frame after one has been drawn; none when nothing needs one.
    // An animation wins over a slower tick; a tick never comes faster than the display.
    static std::optional<double> nextFrameDelay(bool animating, std::optional<double> tickInterval,
                                                double displayInterval);

    // When the frame after one due at `due` is due, `delay` later: timed from the due time, not from
    // when the frame was drawn, so drawing time does not stretch the interval. A frame already a whole
    // interval late at `now` starts afresh at once rather than setting off a burst of catch-up frames.
    static double nextDue(double due, double now, double delay);
};

} // namespace vorn
