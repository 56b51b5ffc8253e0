#pragma once
// The looks of the design system's small interactive pieces as plain values: the hover lift (a wash
// and a thin rim over a control), the dimming of solid controls, chips, arrow pills, the run arrow,
// and the button styles built on them. Hover, press and enabled come in; what to draw goes out.

#include "base/Rgba.h"

namespace vorn {

// The shared hover curve: ease-out over 0.14 s.
inline constexpr double kHoverSeconds = 0.14;

struct HoverLiftLook {
    double wash = 0; // tint opacity over the shape
    double rim = 0;  // tint opacity of the 0.75 inner border
    friend bool operator==(const HoverLiftLook&, const HoverLiftLook&) = default;
};

// A disabled control is never lit, whether hovered or held.
HoverLiftLook hoverLiftLook(bool hovering, bool held, bool pressed, bool enabled);

enum class SolidHoverKind { solid, solidPill };
// The content opacity of a solid control (disabled controls keep 1: their style dims them).
double solidHoverOpacity(SolidHoverKind kind, bool hovering, bool pressed, bool enabled);

struct ChipLook {
    Rgba fill;
    Rgba text;
    double border = 0; // line width; 0 for none
    Rgba borderColour;
    friend bool operator==(const ChipLook&, const ChipLook&) = default;
};
ChipLook chipLook(bool selected, bool hovering, bool dark);
// The chip's own hover curve: ease-out over 0.2 s.
inline constexpr double kChipHoverSeconds = 0.2;

struct ArrowPillLook {
    Rgba fill;
    Rgba text;
    Rgba disc;
    Rgba arrow;
    double border = 0;
    Rgba borderColour;
    friend bool operator==(const ArrowPillLook&, const ArrowPillLook&) = default;
};
ArrowPillLook arrowPillLook(bool filled, bool hovering, bool dark);

// The run arrow's two arrows, as shares of the disc size: the first slides out to the right when
// active, the second in from the left; the disc grows to 1.1.
struct RunArrowPose {
    double firstOffset = 0;
    double secondOffset = 0;
    double scale = 1;
    friend bool operator==(const RunArrowPose&, const RunArrowPose&) = default;
};
RunArrowPose runArrowPose(double activeProgress, double size);

enum class ButtonStyleKind { pill, solidPill, round, quiet };
// The opacity a button style gives its whole face.
double buttonStyleOpacity(ButtonStyleKind kind, bool pressed, bool enabled);

struct ToggleLook {
    Rgba track;
    Rgba knob;
    Rgba knobBorder;
    friend bool operator==(const ToggleLook&, const ToggleLook&) = default;
};
ToggleLook toggleLook(bool on, bool dark);

Rgba hairlineColour(bool dark);

// The circular chip of the preview strip: a white disc with a white ring inside its edge.
inline constexpr double kPillChipSelectSeconds = 0.18;
struct PillChipLook {
    double disc = 0;      // white opacity of the disc
    double ring = 0;      // white opacity of the ring
    double ringWidth = 0; // line width
    friend bool operator==(const PillChipLook&, const PillChipLook&) = default;
};
PillChipLook pillChipLook(bool selected, bool hovering);

// The round "add" face of the slot editor: a disc of the backdrop's opposite colour that grows and
// glows in its own colour while hovered (ease-out 0.2 s).
inline constexpr double kAddGlyphHoverSeconds = 0.2;
struct AddGlyphLook {
    Rgba disc;
    Rgba plus;
    double glow = 0; // opacity of the disc-coloured glow, radius 8
    double scale = 1;
    friend bool operator==(const AddGlyphLook&, const AddGlyphLook&) = default;
};
AddGlyphLook addGlyphLook(bool dark, bool hovering);

// The round undo and redo buttons over the preview: the whole face dims to 0.85 while pressed.
double historyButtonOpacity(bool pressed);

} // namespace vorn
