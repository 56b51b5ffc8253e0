/*
 * Computes when and how ring and fan seats move, from a design's constants and the user's tuning.
 * Durations scale with length, delays between seats and layers with stagger, and bounce with
 * overshoot, which decides between a spring and a curve. Arrival lags come from slotLag;
 * slotLeaveLag and the mirror functions turn the same seat order round for the close.
 */
#include "duzi/designs/DuziDesignProfile.h"

#include <algorithm>
#include <cmath>

namespace vorn {

Animation DuziDesignProfile::arrival(double duration, double bounce, DuziCurve curve,
                                     const DuziDesignTuning& tuning) const
{
    const double e = tuning.overshoot * bounce;
    const double t = tuning.length * duration;
    // A bounce too small to matter falls through to the plain curve. The second argument stops at
    // 0.55: at overshoot 1, bounce 0.3 gives 0.7, but bounce 0.6 gives 0.55 instead of 0.4.
    if (e > 0.02) return Animation::spring(1.5 * t, std::max(1 - e, 0.55), 0);
    return {CurveMotion{timingCurve(curve), t}};
}

Animation DuziDesignProfile::opening(const DuziDesignTuning& tuning) const
{
    return arrival(openDuration, openBounce, openCurve, tuning);
}

Animation DuziDesignProfile::opening(int layer, const DuziDesignTuning& tuning) const
{
    return opening(tuning).delayed(tuning.stagger * layerDelay * layer + tuning.length * openHold);
}

Animation DuziDesignProfile::contentOpening(const DuziDesignTuning& tuning) const
{
    const double t = tuning.length * openDuration;
    if (openCurve != DuziCurve::standard) return {CurveMotion{timingCurve(openCurve), t}};
    // Overshoot counts as at least 0.6, so content still springs when its seat takes the curve:
    // with glyphBounce 0.3 the value is at most 0.82.
    return Animation::spring(1.5 * 0.9 * t, std::max(1 - std::max(tuning.overshoot, 0.6) * glyphBounce, 0.55), 0);
}

double DuziDesignProfile::closeLength(const DuziDesignTuning& tuning) const
{
    return std::min(tuning.length, 1.2) * closeDuration;
}

double DuziDesignProfile::slotLag(int slot, int count, int layer, const DuziDesignTuning& tuning) const
{
    const double S = tuning.stagger;
    if (slotFollowsGuide && count >= 1) {
        const double h = layer % 2 != 0 ? 0.5 : 0;
        const double u = std::min((slot + h) / count, 1.1);
        const double v = std::max(1 - u / 1.12, 0.0);
        // Solves u = 1.12 × (1 − (1 − x)³) for x, the share of the guide's time at which the line
        // reaches the seat. Half way round, u = 0.5 gives x ≈ 0.18, or about 0.08 s with a 0.46 s
        // guide.
        return S * (1 - std::cbrt(v)) * tuning.length * guideDuration;
    }
    if (count <= 1) return 0;
    if (slotSpread > 0) {
        const int top = topPosition(slotOrder, count);
        // Dividing by the top turn makes the last seat wait the full spread, however many seats
        // there are.
        return S * slotSpread * position(slotOrder, slot, count) / (top <= 1 ? 1.0 : top);
    }
    if (slotDelay > 0) return std::min(slotLagCap, S * slotDelay * position(slotOrder, slot, count));
    return 0;
}

double DuziDesignProfile::slotLeaveLag(int slot, int count, const DuziDesignTuning& tuning) const
{
    const double S = tuning.stagger;
    if (count < 2) return 0;
    const int top = topPosition(slotOrder, count);
    // The seat with the highest turn has none left and leaves at once.
    const int turnsLeft = top - position(slotOrder, slot, count);
    if (slotSpread > 0 || slotFollowsGuide) {
        const double k = slotSpread > 0 ? slotSpread : 0.3 * guideDuration;
        const double lag = S * k * turnsLeft;
        return top > 1 ? lag / top : lag;
    }
    if (slotDelay > 0) return std::min(slotLagCap, S * slotDelay * turnsLeft);
    return 0;
}

double DuziDesignProfile::largestSlotLag(int slots, const DuziDesignTuning& tuning) const
{
    if (slots < 2) return 0;
    double m = 0;
    for (int i = 0; i < slots; ++i) m = std::max(m, slotLag(i, slots, 0, tuning));
    return m;
}

double DuziDesignProfile::mirrorSpan(int layers, int slots, const DuziDesignTuning& tuning) const
{
    const double m = largestSlotLag(slots, tuning);
    return (tuning.length * openDuration + m + tuning.stagger * layerDelay * std::max(layers - 1, 0)) / mirrorSpeed;
}

double DuziDesignProfile::mirrorLag(int layer, int layers, int slot, int count, int slots,
                                    const DuziDesignTuning& tuning) const
{
    const double span = mirrorSpan(layers, std::max(count, slots), tuning);
    const double lag = slotLag(slot, count, layer, tuning) + tuning.stagger * layerDelay * layer;
    // The last seat to arrive gets 0 and the first ends exactly at the span. One layer of four
    // dial seats at length and stagger 1 spans 0.2 + 0.135 = 0.335 s, so slot 3 waits 0 and slot 0
    // waits 0.135. The floor matters on odd layers that follow the guide: their half-seat offset
    // can exceed the largest lag, which is measured on layer 0.
    return std::max(0.0, span - tuning.length * openDuration / mirrorSpeed - lag / mirrorSpeed);
}

Animation DuziDesignProfile::fanOpening(const DuziDesignTuning& tuning, int index) const
{
    return arrival(fanDuration, fanBounce, fanCurve, tuning)
        .delayed(tuning.stagger * fanDelay * index + tuning.length * fanLead);
}

DuziSeatStartPose DuziDesignProfile::slotPose(int slot, int count, std::optional<double> angle) const
{
    DuziSeatStartPose pose;
    pose.scale = 1 - slotDip;
    if (slotCollapse != DuziSlotCollapse::none && angle && std::isfinite(*angle)) {
        double a = std::fmod(*angle, 360.0);
        if (slotCollapse == DuziSlotCollapse::toTop) {
            // Folding into −180 to 180 makes the seat turn the short way: 270 becomes −90, so it
            // starts 90 degrees clockwise, at the top.
            if (a > 180) a -= 360;
            else if (a <= -180) a += 360;
        } else {
            a -= 90;
        }
        pose.rotation = -a;
    } else if (count >= 2) {
        pose.rotation = -slotSwing * (1 - static_cast<double>(position(slotOrder, slot, count)) / (count - 1));
    }
    return pose;
}

DuziPose DuziDesignProfile::hiddenPose(int layer) const
{
    double rotation = openRotation + layerRotation * layer;
    if (layerAlternates && layer > 0 && layer % 2 == 1) rotation = -rotation;
    // The floor keeps the scale of far layers from shrinking to zero or below.
    return {std::max(openScale - layerScaleStep * layer, 0.2), rotation, openRise, openBlur, openFlash, 0};
}

DuziPose DuziDesignProfile::leavingPose() const { return {closeScale, closeRotation, closeRise, 0, 0, 0}; }

} // namespace vorn
