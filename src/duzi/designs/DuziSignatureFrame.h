#pragma once
// What a signature effect does to one seat, icon, plate or fan item at a moment: a frame of scales,
// opacities, light and the marks' levels, computed from the curves alone. The identity frame changes
// nothing; every kind's frame starts from it and sets only what that kind moves.

#include "duzi/designs/DuziSignature.h"

namespace vorn {

struct DuziSignatureFrame {
    double seatScale = 1;
    double seatOpacity = 1;
    double seatLight = 1;       // below 1 darkens the seat, above 1 brightens it
    double glyphScale = 1;
    double glyphOpacity = 1;
    double traceProgress = 1;   // how much of the seat outline the trace line has drawn
    double traceOpacity = 0;
    double lampFlash = 0;
    double arcOpacity = 0;
    double glyphBrightness = 0;
    double glyphLift = 0;       // outward, in drawing units
    double glyphBlur = 0;       // in drawing units

    static DuziSignatureFrame identity() { return {}; }

    // One ring seat. `radius`: 0 at the centre, 1 at the outer rim; `angle`: degrees clockwise from
    // twelve o'clock.
    static DuziSignatureFrame awaken(double t, double c, double radius);
    static DuziSignatureFrame sonar(double t, double c, double angle);
    static DuziSignatureFrame trace(double t, double c);
    // At the seat's own time (its delay already taken off).
    static DuziSignatureFrame boot(double tau);
    static DuziSignatureFrame glint(double t, double c, double angle);
    // Item `index` of an open fan of `count` items; identity once c ≤ 0 and t ≥ 1.2.
    static DuziSignatureFrame fan(DuziSignature kind, int index, int count, double t, double c);

    // What the ring's own parts apply: identity once c ≤ 0 and t ≥ 1.7; the boot kind waits for the
    // seat's delay while opening and fades by its own rule while closing.
    static DuziSignatureFrame ringSeat(DuziSignature kind, double t, double c, double radius, double angle, int layer,
                                       int index);
    static DuziSignatureFrame ringGlyph(DuziSignature kind, double t, double c, double radius, double angle, int layer,
                                        int index);
    static DuziSignatureFrame ringPlate(DuziSignature kind, double t, double c);

    // Whether a ring seat's trace line draws anything at this clock: it has started to grow and has
    // not yet faded (nor has the effect ended). A seat asks before it makes the line's outline.
    static bool ringTraceShows(double t, double c);
    // Whether a boot lamp is lit at this clock: a ring seat's (`layer`, `index`) or an open fan
    // item's (`index`). A seat asks before it makes the lamp's outline.
    static bool bootLampLit(bool fan, int layer, int index, double t, double c);

    friend bool operator==(const DuziSignatureFrame&, const DuziSignatureFrame&) = default;
};

} // namespace vorn
