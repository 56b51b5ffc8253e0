/*
 * Combines a design's motion profile with the user's tuning into animations and lengths in
 * seconds. The tuning's length stretches movements and holds, while its stagger stretches the
 * waits between layers and fan items. The waits given to single seats have their counterpart in
 * the whole-ring figures, arrivalSpan and leaveDuration, so a change to one side has to be carried
 * to the other, or a closing ring is taken down while seats still move. Nothing is remembered
 * between calls.
 */
#include "duzi/panel/DuziMotion.h"

#include <algorithm>

namespace vorn {

namespace {

// The four numbers are the control points of a cubic Bézier. The mirror and settle curves below
// start at rest and end at speed, while the reverse and curl exit curves start and end at rest.
Animation curve(double x1, double y1, double x2, double y2, double duration)
{
    return Animation::timingCurve(x1, y1, x2, y2, duration);
}
Animation mirrorCurve(double duration) { return curve(0.32, 0.0, 0.67, 0.0, duration); }
Animation settleCurve(double duration) { return curve(0.5, 0.0, 0.85, 0.45, duration); }
Animation reverseCurve(double duration) { return curve(0.4, 0.0, 0.2, 1.0, duration); }
Animation curlExitCurve(double duration) { return curve(0.65, 0.0, 0.35, 1.0, duration); }
Animation openingCurve(DuziCurve c, double duration) { return {CurveMotion{timingCurve(c), duration}}; }

} // namespace

bool DuziMotion::designMoves() const { return settings_.enabled && tuning().isOn; }
bool DuziMotion::closesByFade() const { return live() && profile().closesByFade; }
DuziSignature DuziMotion::signature() const { return live() ? profile().signature : DuziSignature::none; }

bool DuziMotion::reversesClock() const
{
    // A profile may ask for a reversed clock without having a signature; there is then no clock to
    // run back, so both are tested.
    const auto p = profile();
    return live() && p.signature != DuziSignature::none && p.reversesClock;
}

DuziPose DuziMotion::pose(DuziArrivalPhase phase, int layer) const
{
    const auto p = profile();
    // Designs with a signature show their opening through the signature effect instead of poses.
    if (!live() || p.signature != DuziSignature::none) return DuziPose::shown();
    // Only the hidden pose depends on the layer; seats of all layers leave towards the same pose.
    switch (phase) {
    case DuziArrivalPhase::hidden: return p.hiddenPose(layer);
    case DuziArrivalPhase::leaving: return p.leavingPose();
    case DuziArrivalPhase::shown: break;
    }
    return DuziPose::shown();
}

std::optional<Animation> DuziMotion::arrival() const
{
    if (!live()) return std::nullopt;
    return profile().opening(tuning());
}

std::optional<Animation> DuziMotion::arrival(int layer) const
{
    if (!live()) return std::nullopt;
    return profile().opening(layer, tuning());
}

std::optional<Animation> DuziMotion::arrival(int layer, int slot, int count) const
{
    if (!live()) return std::nullopt;
    const auto p = profile();
    const auto t = tuning();
    // Three waits add up: the layer's, stretched by stagger, the opening hold, stretched by
    // length, and the seat's own lag. With a layer delay of 0.05, layer 2, a hold of 0.1, both
    // factors 1 and no lag, the seat starts after 0.2 s.
    return p.opening(t).delayed(p.layerDelay * layer * t.stagger + p.openHold * t.length
                                + p.slotLag(slot, count, layer, t));
}

std::optional<Animation> DuziMotion::contentArrival(int layer, int slot, int count) const
{
    if (!live()) return std::nullopt;
    const auto p = profile();
    // Content that neither pops nor waits takes the seat's own animation, so the two move as one.
    if (p.glyphPop >= 1 && p.glyphDelay <= 0) return arrival(layer, slot, count);
    const auto t = tuning();
    const double T = t.length * p.openDuration;
    // The spring's damping falls as overshoot and bounce grow but stops at 0.55, and an overshoot
    // under 0.6 counts as 0.6. Overshoot 1 with bounce 0.3 gives 0.7; bounce 0.6 would give 0.4
    // and is raised to 0.55.
    const Animation base =
        p.openCurve == DuziCurve::standard
            ? Animation::spring(1.35 * T, std::max(1 - std::max(t.overshoot, 0.6) * p.glyphBounce, 0.55), 0)
            : openingCurve(p.openCurve, T);
    return base.delayed(p.glyphDelay * t.stagger + p.openHold * t.length + p.layerDelay * layer * t.stagger
                        + p.slotLag(slot, count, layer, t));
}

std::optional<Animation> DuziMotion::departure() const
{
    if (!live()) return std::nullopt;
    return settleCurve(profile().closeLength(tuning()));
}

// The departure of the ring as a whole. A mirrored close either waits out the full span and then
// fades, or runs so that it ends with the span: a span of 0.5 s and a movement of 0.3 s give a
// wait of 0.2 s.
std::optional<Animation> DuziMotion::departure(int layers, int slots) const
{
    if (!live()) return std::nullopt;
    const auto p = profile();
    const auto t = tuning();
    if (p.mirrorsOnClose) {
        const double span = p.mirrorSpan(layers, slots, t);
        if (p.closeFade > 0) return Animation::easeOut(p.closeFade).delayed(span);
        const double T = p.openDuration * t.length / p.mirrorSpeed;
        return mirrorCurve(T).delayed(std::max(span - T, 0.0));
    }
    return settleCurve(p.closeLength(t));
}

// The departure of one seat. In the unmirrored case waits are cut to 0.6 of their opening size and
// the layer order is turned round: of three layers with a delay of 0.05 and stagger 1, the
// outermost waits 0 and the innermost 0.06 s, before the seat's own lag.
std::optional<Animation> DuziMotion::departure(int layer, int layers, int slot, int count, int slots) const
{
    if (!live()) return std::nullopt;
    const auto p = profile();
    const auto t = tuning();
    if (p.mirrorsOnClose) {
        const double T = p.openDuration * t.length / p.mirrorSpeed;
        return mirrorCurve(T).delayed(p.mirrorLag(layer, layers, slot, count, slots, t));
    }
    // Outer layers leave first, and within a layer the last seat to arrive.
    const double D = 0.6 * (p.layerDelay * std::max(layers - 1 - layer, 0) * t.stagger + p.slotLeaveLag(slot, count, t));
    const double duration = p.closeLength(t);
    if (p.reversesOnClose && (p.openCurve == DuziCurve::cubicOut || p.openCurve == DuziCurve::cubicInOut))
        return openingCurve(p.openCurve, duration).delayed(D);
    // Half the glyph delay is added so that the content, which contentDeparture then fades without
    // any wait, gets a head start on its seat.
    return settleCurve(duration).delayed(D + 0.5 * p.glyphDelay);
}

std::optional<Animation> DuziMotion::seatLeaveFade(int layer, int layers, int slot, int count, int slots) const
{
    if (!live()) return std::nullopt;
    const auto p = profile();
    if (p.mirrorsOnClose) {
        const auto t = tuning();
        const double T = p.openDuration * t.length / p.mirrorSpeed;
        // The seat stays opaque until the last 0.03 s of its mirrored movement: with a lag of 0.1
        // and T of 0.3 the fade runs from 0.37 to 0.4 s.
        return Animation::linear(0.03).delayed(p.mirrorLag(layer, layers, slot, count, slots, t) + T - 0.03);
    }
    return departure(layer, layers, slot, count, slots);
}

std::optional<Animation> DuziMotion::contentDeparture(int layer, int layers, int slot, int count, int slots) const
{
    if (!live()) return std::nullopt;
    const auto p = profile();
    // The counterpart of the test in contentArrival: content that arrived on its own also leaves
    // on its own, in 0.6 of the closing length.
    if (p.glyphPop < 1 || p.glyphDelay > 0) return Animation::easeIn(0.6 * p.closeLength(tuning()));
    return departure(layer, layers, slot, count, slots);
}

double DuziMotion::closeDuration() const { return live() ? profile().closeLength(tuning()) : 0; }

double DuziMotion::arrivalSpan(int layers, int slots) const
{
    if (!live()) return 0;
    const auto p = profile();
    const auto t = tuning();
    // The largest lag is searched for over all seats, as the last seat need not be the last to
    // arrive. A single seat counts as having none.
    double m = 0;
    if (slots >= 2)
        for (int i = 0; i < slots; ++i) m = std::max(m, p.slotLag(i, slots, 0, t));
    // Nine tenths of the movement count as settled. A lag of 0.2, no hold, a movement of 0.5, a
    // layer delay of 0.05, three layers and factors of 1 give 0.2 + 0.45 + 0.1 = 0.75 s.
    return m + t.length * p.openHold + 0.9 * t.length * p.openDuration + p.layerDelay * std::max(layers - 1, 0) * t.stagger;
}

double DuziMotion::leaveDuration(int layers, int slots) const
{
    if (!live()) return 0;
    const auto p = profile();
    const auto t = tuning();
    // The order of these tests decides when a profile sets several flags: a fade goes before a
    // reversed clock, and that before a mirrored close. The small additions of 0.1 and 0.02 s let
    // the last animation end before the panel goes.
    if (p.closesByFade) return p.fadeDuration;
    if (p.signature != DuziSignature::none && p.reversesClock) return reverseSpan(layers) + 0.1;
    if (p.mirrorsOnClose) return p.mirrorSpan(layers, slots, t) + p.closeFade + 0.02;
    double m = 0;
    if (slots >= 2)
        for (int i = 0; i < slots; ++i) m = std::max(m, p.slotLag(i, slots, 0, t));
    const double length = 0.6 * m + p.closeLength(t) + 0.6 * p.layerDelay * std::max(layers - 1, 0) * t.stagger + 0.02;
    // Unless the design plays its opening back, closing takes at most half a second: a computed
    // 0.62 becomes 0.5.
    return p.reversesOnClose ? length : std::min(length, 0.5);
}

double DuziMotion::reverseStart(int layers) const
{
    const auto p = profile();
    // The clock position to run back from, capped at 1.7. With 1.2 settled, 0.3 for each further
    // layer and three layers, 1.8 becomes 1.7.
    return std::min(p.clockSettled + p.clockSettledPerLayer * std::max(layers - 1, 0), 1.7);
}

double DuziMotion::reverseSpan(int layers) const
{
    const auto p = profile();
    // Turns that position into seconds: from 1.7 at length 1, pace 1 and closing speed 2 the way
    // back takes 0.85 s.
    return tuning().length * reverseStart(layers) / p.pace / p.closeSpeed;
}

Animation DuziMotion::reverseAnimation(int layers) const { return reverseCurve(reverseSpan(layers)); }

std::optional<Animation> DuziMotion::fanOpen() const
{
    if (!live()) return std::nullopt;
    return profile().fanOpening(tuning(), 0);
}

std::optional<Animation> DuziMotion::fanClose() const
{
    if (!live()) return std::nullopt;
    return Animation::easeIn(0.12);
}

// A fan duration of 0.2 s gives 0.12 s; one of 0.3 s would give 0.18 and is held at 0.14.
double DuziMotion::fanFadeDuration() const { return std::clamp(0.6 * profile().fanDuration, 0.08, 0.14); }

DuziTransition DuziMotion::fanTransition(int index, int count, DuziUnitPoint anchor, bool instantExit, bool glyph,
                                         bool seatSlides, DuziSize rise, std::optional<DuziSize> launch,
                                         std::optional<DuziFanRoutePoints> route) const
{
    if (!live()) return DuziTransition::identity();
    const auto p = profile();
    const auto t = tuning();
    // The item's place in the fan's order of arrival, which need not be its index. The waits below
    // count in turns.
    const int turn = position(p.fanOrder, index, count);
    const bool routed = p.fanRoute != DuziFanRoute::straight && route.has_value();

    DuziSize offset = launch.value_or(DuziSize{rise.width * p.fanTravel, rise.height * p.fanTravel});
    // A routed item is moved by its path, so the pose must not shift it as well.
    if (routed) offset = {};
    const DuziFanPose start{p.fanScale, p.fanRotation, p.fanRise, offset, anchor};
    const DuziTransition::Pose pose{start, start.identity()};

    std::optional<DuziTransition::Path> path;
    if (routed) {
        DuziFanPath active;
        active.progress = p.fanStartProgress;
        active.kind = p.fanRoute == DuziFanRoute::curl ? DuziFanPath::Kind::curl
                      : (glyph || seatSlides)          ? DuziFanPath::Kind::glyphArc
                                                       : DuziFanPath::Kind::seatArc;
        active.parent = route->parent;
        active.place = route->place;
        active.sameRadius = p.fanRoute == DuziFanRoute::arcSameRadius;
        active.twist = p.fanTwist;
        DuziFanPath identity = active;
        // The path's two ends differ only in progress; 1 is the item's own place.
        identity.progress = 1;
        path = DuziTransition::Path{active, identity};
    }

    Animation motion = p.fanOpening(t, turn);
    if (glyph) motion = motion.delayed(t.length * p.fanGlyphLag);

    DuziTransition result;
    // Without a fade share, opacity runs on the movement's own animation; otherwise it gets a
    // linear fade with a wait of its own.
    if (p.fanFadeShare <= 0) {
        result.insertion.push_back({DuziTransition::Opacity{}, motion});
    } else {
        double delay = p.fanDelay * turn * t.stagger + p.fanLead * t.length + (glyph ? t.length * p.fanGlyphLag : 0);
        // All items then start to fade in at once, whatever their turn or glyph lag.
        if (p.fanFadeTogether) delay = 0;
        const double share = glyph && !p.fanGlyphWithSeat ? 0.55 : p.fanFadeShare;
        const double duration = instantExit && p.fanGlyphWithSeat ? 0.001 : t.length * p.fanDuration * share;
        result.insertion.push_back({DuziTransition::Opacity{}, Animation::linear(duration).delayed(delay)});
    }
    result.insertion.push_back({pose, motion});
    if (path) result.insertion.push_back({*path, motion});

    if (instantExit) {
        result.removal.push_back({DuziTransition::Opacity{}, std::nullopt});
    } else if (p.fanRoute == DuziFanRoute::curl && route) {
        // The last item to arrive leaves first, curling back into its parent.
        const double Tc = std::max(p.fanDuration * t.length * 0.45, 0.08);
        // Turns are counted from the end: of five items, turn 4 waits 0 and turn 0 waits four
        // delays, each cut to 0.45.
        const double Dc = p.fanDelay * std::max(count - 1 - turn, 0) * t.stagger * 0.45;
        // Here the path is filled for certain: a curl is not a straight route and the route is
        // present, which is what routed asks for.
        DuziTransition::Path exit = *path;
        exit.active.sameRadius = false;
        exit.identity.sameRadius = false;
        result.removal.push_back({exit, curlExitCurve(Tc).delayed(Dc)});
        // The fade takes the last 35 percent of the way back, from 0.13 to 0.2 s for a Tc of 0.2,
        // so the curl is seen before the item goes.
        result.removal.push_back({DuziTransition::Opacity{}, Animation::linear(0.35 * Tc).delayed(0.65 * Tc + Dc)});
    } else {
        const Animation out = Animation::easeIn(fanFadeDuration());
        result.removal.push_back({DuziTransition::Opacity{}, out});
        result.removal.push_back({pose, out});
    }
    return result;
}

DuziTransition DuziMotion::fanPlateFade(bool instantExit) const
{
    if (!live()) return DuziTransition::identity();
    DuziTransition result;
    // The plate opens with the item whose turn is 0 and changes in opacity alone.
    result.insertion.push_back({DuziTransition::Opacity{}, profile().fanOpening(tuning(), 0)});
    result.removal.push_back(
        {DuziTransition::Opacity{}, instantExit ? std::nullopt : std::optional(Animation::easeIn(fanFadeDuration()))});
    return result;
}

// Gives nothing when the role's animation yields no timing under the master switch.
std::optional<Animation> DuziMotion::role(const DuziAnimation& animation) const
{
    const auto timing = animation.animation(settings_.enabled);
    if (!timing) return std::nullopt;
    return animationOf(*timing);
}

Animation DuziMotion::animationOf(const DuziTiming& timing)
{
    switch (timing.curve) {
    case DuziTiming::Curve::linear: return Animation::linear(timing.duration);
    case DuziTiming::Curve::easeOut: return Animation::easeOut(timing.duration);
    case DuziTiming::Curve::easeInOut: return Animation::easeInOut(timing.duration);
    case DuziTiming::Curve::cubicBezier:
        return Animation::timingCurve(timing.x1, timing.y1, timing.x2, timing.y2, timing.duration);
    case DuziTiming::Curve::spring:
        return Animation::spring(timing.duration, timing.dampingFraction, timing.blendDuration);
    }
    // Reached only by a value outside the enumerators handled above.
    return Animation::linear(timing.duration);
}

} // namespace vorn
