#include "kit/HoverLooks.h"

#include "kit/KitColour.h"

namespace vorn {

HoverLiftLook hoverLiftLook(bool hovering, bool held, bool pressed, bool enabled)
{
    const bool lit = (hovering || held) && enabled;
    return {pressed && enabled ? 0.12 : lit ? 0.07 : 0, lit && !pressed ? 0.18 : 0};
}

double solidHoverOpacity(SolidHoverKind kind, bool hovering, bool pressed, bool enabled)
{
    if (!enabled) return 1;
    const bool pill = kind == SolidHoverKind::solidPill;
    if (pressed) return pill ? 0.62 : 0.78;
    if (hovering) return pill ? 0.78 : 0.9;
    return 1;
}

ChipLook chipLook(bool selected, bool hovering, bool dark)
{
    if (selected) return {tint(dark, 1), dark ? black() : white(), 0, clearColour()};
    const double fill = dark ? (hovering ? 0.13 : 0.09) : (hovering ? 0.17 : 0.12);
    return {tint(dark, fill), secondaryInk(dark), 1, dark ? white(0.12) : black(0.2)};
}

ArrowPillLook arrowPillLook(bool filled, bool hovering, bool dark)
{
    const bool darkDisc = filled && dark;
    ArrowPillLook look;
    look.disc = darkDisc ? black() : white();
    look.arrow = darkDisc ? white() : black();
    if (filled) {
        look.fill = tint(dark, 1);
        look.text = dark ? black() : white();
        look.borderColour = clearColour();
    } else {
        look.fill = tint(dark, hovering ? 0.16 : 0.11);
        look.text = primaryInk(dark);
        look.border = 1;
        look.borderColour = tint(dark, 0.14);
    }
    return look;
}

RunArrowPose runArrowPose(double activeProgress, double size)
{
    return {0.7 * size * activeProgress, -0.7 * size * (1 - activeProgress), 1 + 0.1 * activeProgress};
}

double buttonStyleOpacity(ButtonStyleKind kind, bool pressed, bool enabled)
{
    switch (kind) {
    case ButtonStyleKind::pill: return !enabled ? 0.45 : pressed ? 0.85 : 1;
    case ButtonStyleKind::solidPill: return !enabled ? 0.45 : 1; // its hover effect dims it
    case ButtonStyleKind::round: return !enabled ? 0.4 : pressed ? 0.85 : 1;
    case ButtonStyleKind::quiet: return enabled ? 1 : 0.5;
    }
    return 1;
}

ToggleLook toggleLook(bool on, bool dark)
{
    if (dark) return on ? ToggleLook{white(), black(), white(0.55)} : ToggleLook{grey(48), grey(0.78 * 255), white(0)};
    return on ? ToggleLook{black(), white(), black(0.55)} : ToggleLook{grey(48, 0.18), white(), black(0)};
}

Rgba hairlineColour(bool dark) { return tint(dark, dark ? 0.1 : 0.16); }

PillChipLook pillChipLook(bool selected, bool hovering)
{
    if (selected) return {0.24, 1, 1.4};
    if (hovering) return {0.16, 0.32, 0.9};
    return {0.06, 0, 0.9};
}

AddGlyphLook addGlyphLook(bool dark, bool hovering)
{
    const Rgba disc = dark ? white() : black();
    return {disc, dark ? black() : white(), hovering ? 0.35 : 0, hovering ? 1.08 : 1};
}

double historyButtonOpacity(bool pressed) { return pressed ? 0.85 : 1; }

} // namespace vorn
