/*
 * Supplies the name and the description of each design's motion as text. Both functions go through
 * one lookup that takes the design's numeric value as the row of a constant table, so the rows
 * must stay in the order of the enumerators. The returned views point at string literals and stay
 * valid for the whole run of the program.
 */
#include "duzi/panel/DuziMotionNames.h"

#include <cstddef>

namespace vorn {

namespace {

struct MotionText {
    std::string_view name;
    std::string_view summary;
};

// The table is static, so a reference to one of its rows may outlive the call.
const MotionText& text(DuziThemeKind design)
{
    // In design order: original, chrome, obsidian, ceramic, halo, console, dial, solaris.
    static constexpr MotionText table[] = {
        {"Awaken",
         "The ring is there from the first frame, asleep. A wave leaves the centre and travels out through the layers; each seat lifts and lights as the crest passes, then settles, and its symbol wakes with it. Going, it falls back asleep."},
        {"Trace",
         "The ring is first drawn in a single line of silver light: every outline traces itself, the metal fills in behind the line, and the line cools into the seat's edge. Then the symbols arrive. The fan is traced the same way."},
        {"Guide trace",
         "The guide circles draw themselves clockwise from twelve and each pebble swells where the line reaches it. The fan's pebbles swell out of their parent one after another."},
        {"Glint",
         "The body is still and dark. One arc of light travels once round its polished rim, quick at first and then slowing, and each symbol comes up out of soft focus as it passes. The centre arrives as the circle closes. The fan's pods are crossed by the same light, one after another."},
        {"Unzip",
         "The arcs start stacked at twelve and slide apart round the ring, meeting at six. The fan's arcs slide out of their parent."},
        {"Boot",
         "A power-on self-test: the readout ring strikes first, flickering, then the cells check in, each flickering on like a lamp with a status bar lighting at its rim, symbols last. Going, they blink off and the ring goes last."},
        {"Bezel click",
         "The sectors click in one after another while the tick ring ratchets a notch at a time. The fan's sectors ratchet in one by one."},
        {"Alignment",
         "Every planet starts on one line out from the sun, then swings round to its own place. Moons start in line and fan out."},
    };
    const auto index = static_cast<std::size_t>(design);
    // A value past the table gets the first row: with eight rows, 8 yields "Awaken". A negative
    // one becomes a huge index in the cast above and ends there too. A design added without a row
    // therefore shows the first design's text, with no error.
    return table[index < std::size(table) ? index : 0];
}

} // namespace

std::string_view motionName(DuziThemeKind design) { return text(design).name; }
std::string_view motionSummary(DuziThemeKind design) { return text(design).summary; }

} // namespace vorn
