#pragma once
// Slot titles as short text labels on the seats (only when the appearance shows slot labels, on the
// original, chrome, ceramic, console and dial designs). A label sits under its glyph inside the seat and
// fits itself to the room the seat offers at the label's height, found by stepping out from the seat's
// centre one point at a time until a point leaves the band or comes within 4 points of a side edge: a
// title that fits stays centred, a longer one moves into the middle of the room and is cut at its width.

#include "duzi/view/DuziViewContext.h"
#include "duzi/panel/DuziExpansion.h"
#include "model/DuziAction.h"

#include <optional>

namespace vorn {

struct DuziSeatLabels {
    static bool shown(const DuziViewContext& context);
    // F: the label font size.
    static double fontSize(const DuziViewContext& context);

    struct Label {
        std::string text;
        Vec2 centre{};     // from the ring's centre
        double maxWidth = 0; // 0: unlimited
        double shift = 0;
        bool lit = false;
        friend bool operator==(const Label&, const Label&) = default;
    };
    // The room (left, right) along the line y0 inside the seat at (cx, y0), at most 160 points each way.
    static std::pair<int, int> room(const DuziViewContext& context, int layer, int count, Vec2 seatCentre, double y0);
    static std::optional<Label> seatLabel(const DuziViewContext& context, int slot, const DuziAction& action, int layer,
                                          int count, double fontSize, bool outside);
    // The label of fan item `index` of `count` in the open fan, at item radius `b`.
    static std::optional<Label> fanItemLabel(const DuziViewContext& context, int index, const DuziAction& action, int count,
                                             const DuziExpansion& fan, double fontSize, double b, bool outside);
    // Width of a label's text, rounded up, plus 1.
    static double labelTextWidth(const std::string& text, double size);
    static std::optional<Layer> layer(const DuziViewContext& context);
};

} // namespace vorn
