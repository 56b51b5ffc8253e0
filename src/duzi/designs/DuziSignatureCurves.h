#pragma once
// The timing curves of the opening signatures: pure functions of the signature clock t (seconds of
// design time, 0 when the effect starts, 1.7 once it has settled) and the closing progress c (0 open,
// 1 gone). Nothing here draws or keeps state; the seat, icon, plate and hub pieces read these.

#include "duzi/designs/DuziSignature.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Vec2.h"

namespace vorn {

namespace sig {

// Spring step: the step response of a spring of response `response` seconds and damping fraction
// `damping` (below 1): 0 for τ ≤ 0, overshooting 1 before it settles.
double spring(double response, double damping, double tau);
// Exponential ease-out: 0 for x ≤ 0, 1 − 2^(−10·min(x, 1)) after (so it stops just short of 1).
double expOut(double x);
// Smoothstep of x limited to 0…1.
double smooth(double x);
// Power ease-out: 0 for x ≤ 0, 1 − (1 − min(x, 1))^k after.
double powerOut(double k, double x);
double clamp01(double x);

} // namespace sig

// The effect runs until t = 1.7 on the ring's own seats and until 1.2 on an open fan's items.
inline constexpr double kSignatureLength = 1.7;
inline constexpr double kFanSignatureLength = 1.2;

// How far the sonar sweep has turned, in degrees clockwise from twelve o'clock; it shrinks back
// while closing.
double sonarSweep(double t, double c);
// Where the glint head stands, in degrees clockwise from twelve o'clock: once round in about 0.8 s,
// stopping at 400.
double glintHead(double t);

// A seat's or icon's scale as drawn: in steps of 1/2048. The springs ease towards 1 for a long while
// by far less than a pixel a frame, and every change, however small, composites the seat again; in
// steps a point of the content lands at most 1/4096 of its distance from the anchor off (an eighth of a
// point across a whole 520-point ring), and a tail that has come within a step is exactly at rest.
double signatureScaleStep(double scale);
// The scale in those steps, or exactly 1 while it moves no point within `reach` points of its anchor by
// a quarter point (half a pixel at two pixels a point) or more. A scaled picture is resampled when it
// is composited, an unscaled one only copied: in the springs' long tails (a seat at 1.003 for a
// third of a second) every frame would resample the whole ring for a change no eye finds. A reach
// of 0 (not known) keeps the plain steps.
double signatureShownScale(double scale, double reach);
inline constexpr double kSignatureScaleSnap = 0.25; // points
// How far `bounds` reaches from `anchor`: the distance to its farthest corner (0 when not finite).
double signatureReach(const Box& bounds, Vec2 anchor);

// Scale and opacity of the hub while the effect plays (the plate's hole follows them).
double hubScale(DuziSignature kind, double t, double c);
double hubOpacity(DuziSignature kind, double t, double c);
// As drawn: the scale in the seats' steps, and with c ≤ 0 and t ≥ 1.7 the hub exactly at rest (the
// curves above only come close to 1), so a finished ring keeps no fade or shrink on its hub.
double settledHubScale(DuziSignature kind, double t, double c);
double settledHubOpacity(DuziSignature kind, double t, double c);

// How strongly the glint head lights the seat at `angle` (degrees clockwise from twelve o'clock).
double glintLight(double t, double angle);
// Opacity of the boot effect's ring about the hub.
double bootCentreOpacity(double t, double c);
// Whether a mark faded to `opacity` draws any pixel: Qt rounds an opacity to 256ths and scales a
// picture's pixels by (255 · 256ths) / 256 levels, so a single 256th scales them to nothing. A fade's
// last step then costs a redraw that changes no pixel; a mark there is left out instead.
bool drawsAtOpacity(double opacity);
// When a ring seat of the boot effect switches on (layer and index 0-based; beyond index 10 a layer
// waits no longer).
double bootDelay(int layer, int index);

} // namespace vorn
