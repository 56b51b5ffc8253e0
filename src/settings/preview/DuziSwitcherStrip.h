#pragma once
// The strip of chips as plain data: the add chip with its limit, the user's rings in strip order
// (the other rings of the row, then the first ring next to the divider), the divider, the app chips;
// the helps and glyph sizes; which ring chip wears the remove badge; and the scroll arrows' steps.

#include "base/Uuid.h"
#include "model/DuziAppAssignment.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziAppSwitcher;

struct DuziStripChip {
    enum class Kind { add, ring, firstRing, divider, app };
    Kind kind = Kind::ring;
    std::optional<Uuid> ringID;          // ring and first-ring chips
    std::optional<DuziAppAssignment> app; // app chips
    std::string symbol;                  // ring chips: the ring's symbol
    std::string help;
    bool selected = false;
    bool active = false;
    bool dimmed = false;      // the add chip at the limit
    bool removeBadge = false; // a ring chip's remove badge shows
    double glyphSize = 0;     // ring chips: the symbol's point size
    friend bool operator==(const DuziStripChip&, const DuziStripChip&) = default;
};

struct DuziSwitcherStrip {
    static constexpr double kScrollStep = 96;
    static constexpr double kWidestRow = 176;
    static constexpr double kChipSize = 22;

    // The chips in order. `hovered` is the ring chip under the pointer.
    static std::vector<DuziStripChip> chips(const DuziAppSwitcher& switcher, const std::optional<Uuid>& selectedGroupID,
                                            const std::optional<Uuid>& hovered);
    // The add chip is at the limit (8 rings of their own, or 1024 rings).
    static bool atRingLimit(const DuziAppSwitcher& switcher);
    // The point size a ring's symbol is drawn at on its chip.
    static double glyphSize(const std::string& symbol);
    // Where the arrows scroll to from `offset`, with `largest` the furthest offset.
    static double forward(double offset, double largest);
    static double backward(double offset);
    // Whether chips lie beyond the leading and trailing edges.
    static bool moreBefore(double offset) { return offset > 1; }
    static bool moreAfter(double offset, double visible, double content) { return offset + visible < content - 1; }
    // The visible width of the scrolling row for a measured row.
    static double rowWidth(double contentWidth);

    // The row's edge mask: opacity at 0, 0.08, 0.92 and 1 of its width. Chips fade out at an edge only
    // while more chips lie beyond it.
    struct EdgeFade {
        double stops[4] = {1, 1, 1, 1};
        friend bool operator==(const EdgeFade&, const EdgeFade&) = default;
    };
    static EdgeFade edgeFade(bool moreBefore, bool moreAfter);

    // The chip kept in the middle of the row: the edited app ring's chip, else the selected ring's,
    // else the first ring's; none when the strip holds none of them.
    static std::optional<std::size_t> centredChip(const std::vector<DuziStripChip>& chips,
                                                  const std::optional<Uuid>& editingProfileID);
    // The offset that puts a chip's middle at the row's middle, within 0…largest.
    static double centringOffset(double chipMiddle, double visible, double largest);
};

} // namespace vorn
