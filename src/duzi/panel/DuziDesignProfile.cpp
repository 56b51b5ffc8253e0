#include "duzi/panel/DuziDesignProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace vorn {

namespace {

template <class T>
T pick(std::size_t design, std::array<T, 8> values)
{
    return values[design < values.size() ? design : 0];
}

DuziDesignProfile build(std::size_t d)
{
    DuziDesignProfile p;
    p.openScale = pick<double>(d, {0.9, 0.9, 1, 1.08, 1, 0.9, 1, 1});
    p.openRotation = 0;
    p.openRise = 0;
    p.openBlur = 0;
    p.openFlash = 0;
    p.openDuration = pick<double>(d, {0.17, 0.17, 0.16, 0.28, 0.363, 0.17, 0.2, 0.63});
    p.openBounce = 0;
    p.closeScale = pick<double>(d, {0.96, 0.97, 0.88, 0.96, 1, 0.97, 0.96, 1});
    p.closeRotation = 0;
    p.closeRise = 0;
    p.closeDuration = pick<double>(d, {0.22, 0.23, 0.14, 0.24, 0.363, 0.21, 0.14, 0.63});
    p.layerDelay = pick<double>(d, {0.034, 0.034, 0.14, 0.06, 0.04, 0.034, 0.03, 0});
    p.layerScaleStep = pick<double>(d, {0.02, 0.02, 0, -0.03, 0, 0.02, 0, 0});
    p.layerRotation = 0;
    p.layerAlternates = false;
    p.slotDelay = pick<double>(d, {0, 0, 0, 0, 0, 0, 0.045, 0});
    p.slotOrder = pick<DuziArrivalOrder>(d, {DuziArrivalOrder::sequential, DuziArrivalOrder::sequential, DuziArrivalOrder::sequential, DuziArrivalOrder::sequential, DuziArrivalOrder::fromTop, DuziArrivalOrder::sequential, DuziArrivalOrder::sequential, DuziArrivalOrder::sequential});
    p.slotDip = pick<double>(d, {0, 0, 0, 0, 0, 0, -0.1, 0});
    p.slotSwing = 0;
    p.slotCollapse = pick<DuziSlotCollapse>(d, {DuziSlotCollapse::none, DuziSlotCollapse::none, DuziSlotCollapse::none, DuziSlotCollapse::none, DuziSlotCollapse::toTop, DuziSlotCollapse::none, DuziSlotCollapse::none, DuziSlotCollapse::toRay});
    p.slotLagCap = pick<double>(d, {0.16, 0.16, 0.16, 0.16, 0.16, 0.16, 0.5, 0.16});
    p.guideTrace = pick<bool>(d, {false, false, true, false, false, false, false, false});
    p.guideDuration = 0.46;
    p.openCurve = pick<DuziCurve>(d, {DuziCurve::standard, DuziCurve::standard, DuziCurve::cubicOut, DuziCurve::standard, DuziCurve::cubicOut, DuziCurve::standard, DuziCurve::standard, DuziCurve::cubicInOut});
    p.openHold = pick<double>(d, {0, 0, 0, 0, 0, 0, 0, 0.22});
    p.hiddenOpacity = pick<double>(d, {0, 0, 0, 0, 0.55, 0, 0, 1});
    p.instantAppear = pick<bool>(d, {false, false, false, false, false, false, true, false});
    p.slotSpread = pick<double>(d, {0, 0, 0, 0, 0.198, 0, 0, 0});
    p.slotFollowsGuide = false;
    p.layerTurns = pick<double>(d, {0, 0, 0, 0, 0, 0, 0, 1});
    p.fanCurve = pick<DuziCurve>(d, {DuziCurve::standard, DuziCurve::standard, DuziCurve::cubicOut, DuziCurve::standard, DuziCurve::cubicOut, DuziCurve::standard, DuziCurve::standard, DuziCurve::cubicInOut});
    p.fanRoute = pick<DuziFanRoute>(d, {DuziFanRoute::straight, DuziFanRoute::straight, DuziFanRoute::arcSpiral, DuziFanRoute::straight, DuziFanRoute::arcSameRadius, DuziFanRoute::straight, DuziFanRoute::straight, DuziFanRoute::curl});
    p.fanTwist = pick<double>(d, {0, 0, 0, 0, 0, 0, 0, 60});
    p.fanFadeShare = pick<double>(d, {0, 0, 0.3, 0, 0.6, 0, 0.15, 0.2});
    p.fanGlyphWithSeat = pick<bool>(d, {false, false, true, false, true, false, true, true});
    p.fanFadeTogether = false;
    p.fanSeatTranslates = pick<bool>(d, {false, false, false, false, true, false, false, false});
    p.fanStartProgress = pick<double>(d, {0, 0, 0, 0, 0.55, 0, 0, 0});
    p.reversesOnClose = pick<bool>(d, {false, false, false, false, false, false, false, true});
    p.mirrorsOnClose = pick<bool>(d, {false, false, false, false, true, false, true, false});
    p.mirrorSpeed = pick<double>(d, {1, 1, 1, 1, 1 / 0.65, 1, 1, 1});
    p.closeFade = pick<double>(d, {0, 0, 0, 0, 0.1, 0, 0, 0});
    p.reversesClock = pick<bool>(d, {true, false, false, true, false, true, false, false});
    p.closesByFade = false;
    p.fadeDuration = 0.14;
    p.clockSettled = pick<double>(d, {1.4, 1.4, 1.4, 1.1, 1.4, 1.35, 1.4, 1.4});
    p.clockSettledPerLayer = pick<double>(d, {0, 0, 0, 0, 0, 0.17, 0, 0});
    p.closeSpeed = pick<double>(d, {3.3, 1, 1, 1.6, 1, 1.3, 1, 1});
    p.fanReversesClock = pick<bool>(d, {false, false, false, false, false, true, false, false});
    p.fanCloseSpeed = pick<double>(d, {1, 1, 1, 1, 1, 1.6, 1, 1});
    p.ratchetSteps = pick<int>(d, {0, 0, 0, 0, 0, 0, 10, 0});
    p.fanOrder = pick<DuziArrivalOrder>(d, {DuziArrivalOrder::sequential, DuziArrivalOrder::fromMiddle, DuziArrivalOrder::sequential, DuziArrivalOrder::fromMiddle, DuziArrivalOrder::fromMiddle, DuziArrivalOrder::sequential, DuziArrivalOrder::sequential, DuziArrivalOrder::sequential});
    p.fanTravel = pick<double>(d, {1, 0, 1, 0.9, 0, 0, 0, 1});
    p.fanFromParent = pick<bool>(d, {false, false, true, false, true, false, false, true});
    p.signature = pick<DuziSignature>(d, {DuziSignature::awaken, DuziSignature::trace, DuziSignature::none, DuziSignature::glint, DuziSignature::none, DuziSignature::boot, DuziSignature::none, DuziSignature::none});
    p.pace = pick<double>(d, {2, 1.5, 1, 1.7, 1, 1.17, 1, 1});
    p.fanPace = pick<double>(d, {3, 1.23, 0, 0, 0, 0, 0, 0});
    p.fanLead = pick<double>(d, {0, 0.09, 0, 0, 0, 0, 0, 0});
    p.fanGlyphLag = pick<double>(d, {0, 0.09, 0, 0, 0, 0, 0, 0});
    p.glyphPop = 1;
    p.glyphDelay = 0;
    p.glyphBounce = 0.3;
    p.fanScale = pick<double>(d, {0.84, 0.96, 0.4, 0.8, 1, 0.8, 1.1, 1});
    p.fanRotation = 0;
    p.fanRise = 0;
    p.fanDuration = pick<double>(d, {0.2, 0.13, 0.11, 0.115, 0.18, 0.17, 0.2, 0.19});
    p.fanBounce = pick<double>(d, {0.5, 0.3, 0, 0.22, 0, 0.3, 0, 0});
    p.fanDelay = pick<double>(d, {0.025, 0, 0.008, 0.008, 0.02, 0.047, 0.045, 0.037});
    return p;
}

const std::array<DuziDesignProfile, 8>& profiles()
{
    static const std::array<DuziDesignProfile, 8> table = [] {
        std::array<DuziDesignProfile, 8> t{};
        for (std::size_t d = 0; d < t.size(); ++d) t[d] = build(d);
        return t;
    }();
    return table;
}

} // namespace

DuziDesignProfile DuziDesignProfile::of(DuziThemeKind design)
{
    const auto index = static_cast<std::size_t>(design);
    return profiles()[index < 8 ? index : 0];
}

Animation DuziDesignProfile::arrival(double duration, double bounce, DuziCurve curve,
                                     const DuziDesignTuning& tuning) const
{
    const double e = tuning.overshoot * bounce;
    const double t = tuning.length * duration;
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
        return S * (1 - std::cbrt(v)) * tuning.length * guideDuration;
    }
    if (count <= 1) return 0;
    if (slotSpread > 0) {
        const int top = topPosition(slotOrder, count);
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
    return {std::max(openScale - layerScaleStep * layer, 0.2), rotation, openRise, openBlur, openFlash, 0};
}

DuziPose DuziDesignProfile::leavingPose() const { return {closeScale, closeRotation, closeRise, 0, 0, 0}; }

} // namespace vorn
