#pragma once
// The update section's animated controls as numbers: the checking pill's spin and sweep, the
// download bar's pulse, running band and fill width, the icon button's turn, and the looks of the
// icon and pill buttons between rest and hover. Every motion is a function of absolute time, so all
// controls move in step and nothing keeps animation state; the widgets draw what these say.

#include <optional>
#include <string>

namespace vorn {

// The fractional part, 0 up to 1, also for negative times.
double fractionalPart(double x);
double lerp(double from, double to, double t);

// Checking pill: one clockwise turn a second, a sweep band crossing it every 1.25 s.
struct VornCheckingPillPhases {
    double spinDegrees = 0;
    double sweep = 0; // 0 up to 1
};
VornCheckingPillPhases checkingPillPhases(double seconds);
// The sweep band: 0.55 of the pill wide, entering wholly from the left and leaving wholly right.
struct VornBand {
    double x = 0;
    double width = 0;
};
VornBand checkingSweepBand(double sweep, double pillWidth);

// Download bar. Under reduced motion time stands at 0: pulse 0.5, run phase 0.
struct VornBarPhases {
    double pulse = 0.5; // 0 to 1, one swing in about 2.6 s
    double run = 0;     // 0 up to 1, once every 1.6 s
};
VornBarPhases segmentedBarPhases(double seconds, bool reduceMotion);
double segmentedBarGlowOpacity(double pulse);
// The fill for a known fraction: 0 or less (and NaN) as 0, above 1 as the whole track, at least 7.
double segmentedBarFillWidth(double value, double trackWidth);
// The band that runs along the track while the fraction is unknown (0.38 of it wide).
VornBand segmentedBarRunningBand(double run, double trackWidth);
// The shimmer across a fill of width `fill`.
VornBand segmentedBarShimmer(double run, double fill);

// Icon button: `turns` full turns after clicks, and the reload arrow tips 50 degrees under the pointer.
double iconButtonRotation(double turns, double hover, const std::string& symbol);
struct VornIconButtonLook {
    double inkOpacity;     // the symbol
    double fillOpacity;    // the primary colour over the thin material
    double borderTop;      // the inner border's gradient
    double borderBottom;
    double symbolOpacity;  // the resting symbol (the hover symbol takes 1 − this)
};
VornIconButtonLook iconButtonLook(double hover, bool hasHoverSymbol);
double iconButtonOpacity(bool enabled);

// Pill button: accent wins over primary; neither is the plain look.
enum class VornPillLook { plain, primary, accent };
VornPillLook pillLookOf(bool primary, bool accent);
struct VornPillButtonLook {
    double fillTop;     // primary colour (accent: the gradient's top; plain: the wash)
    double fillBottom;  // accent: soft primary's opacity at the bottom
    double borderOpacity; // accent: paper; plain: primary; primary: none (0)
    double borderWidth;
    double shadowOpacity; // accent: primary; primary: white; plain: black
    double shadowRadius;
    double shadowOffset;
};
VornPillButtonLook pillButtonLook(VornPillLook look, double hover);
double pillButtonOpacity(bool enabled);

// The section's version capsule: its ink and the two glows between rest (0) and hover (1).
struct VornVersionCapsuleLook {
    double inkOpacity;
    double innerGlow, innerRadius;
    double outerGlow, outerRadius;
};
VornVersionCapsuleLook versionCapsuleLook(double hover);

} // namespace vorn
