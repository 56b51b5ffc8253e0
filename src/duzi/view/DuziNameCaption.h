#pragma once
// The caption under the ring: the title of the hovered (else the selected) slot, or else the ring's name
// after the names of the rings it was opened from ("Main › Tools"), cut to 40 characters on the live
// ring and 24 in the preview. It sits on a plate at the caption radius below the centre (a capsule, or
// on the halo design a band along the ring's curve with the text curved too); a fan that opens over its
// place pushes it outwards (live) or fades it (preview). In the preview, with nothing hovered or
// selected and no trail, the ring's name can be clicked and renamed in place (DuziRenameField, placed
// by the host's widget over the caption's frame).
//
// Changes move: a new text fades in over the old one while the plate takes its new width, with the
// configuration's caption timing; a newly drawn fan pushes or fades the caption with the design's fan
// opening. When both change at once the text's timing wins. Without motion every change jumps.

#include "duzi/view/DuziViewContext.h"
#include "model/DuziAction.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziNameCaption {
    // The slot a seat shows; layer −1 addresses the open fan's items.
    static std::optional<DuziAction> seatAction(const DuziViewContext& context, int layer, int slot);
    // The slot the caption names: the hovered one, else the selected one.
    static std::optional<DuziAction> namedAction(const DuziViewContext& context);
    // The text before it is cut.
    static std::string fullText(const DuziViewContext& context);
    // A text cut to `limit` characters: its first limit − 1, trimmed of spaces and tabs, and "…".
    static std::string limited(const std::string& text, std::size_t limit);
    static std::size_t limit(const DuziViewContext& context);
    static double fontSize(const DuziViewContext& context); // before the scale
    static Rgba textColour(const DuziViewContext& context);
    static bool shadowOn(const DuziViewContext& context);
    static double captionRadius(const DuziViewContext& context);
    // The same for a given fan push (the push as drawn, which moves towards captionFanPush).
    static double captionRadius(const DuziViewContext& context, double push);
    static double captionFanPush(const DuziViewContext& context);
    // The smoothstep of how far (degrees) a fan centred at `centreAngle` and spanning `halfWidth` sits
    // from the bottom of the ring.
    static double fanPushFor(double centreAngle, double halfWidth);
    static bool editable(const DuziViewContext& context);

    struct Built {
        Layer layer;
        Box frame{};         // the plate, in the view's coordinates
        bool editable = false;
        double fontSize = 0; // points, the field's size
        Rgba ink{};
        std::string name;
        std::string text;
    };
    // None when the configuration shows no caption. Records what the caption showed in the view state.
    static std::optional<Built> overlay(const DuziViewContext& context);

    // The animation a caption change travels with: the caption's own when its text changed, else the
    // fan opening when the drawn fan's parent changed, else none (the change jumps).
    static std::optional<Animation> changeAnimation(const DuziViewContext& context, bool textChanged, bool fanChanged);
};

} // namespace vorn
