#pragma once
// The fixed motion constants of one ring design (each design's record holds its own), and the
// functions that turn them and the user's tuning of the design (length L, stagger S, overshoot O)
// into animations, delays and start poses.
// Times are in seconds at length and stagger 1, before the tuning scales them. Pure values: the
// tuning's on/off switch is honoured by the callers (DuziMotion).

#include "duzi/designs/DuziArrivalOrder.h"
#include "duzi/designs/DuziCurve.h"
#include "duzi/designs/DuziFanRoute.h"
#include "duzi/designs/DuziPose.h"
#include "duzi/designs/DuziSignature.h"
#include "duzi/designs/DuziSlotCollapse.h"

#include "model/DuziDesignTuning.h"
#include "toolkit/animation/Animation.h"

#include <optional>

namespace vorn {

struct DuziSeatStartPose {
    double scale = 1;
    double rotation = 0; // degrees, a turn around the ring's centre, positive clockwise
    friend bool operator==(const DuziSeatStartPose&, const DuziSeatStartPose&) = default;
};

struct DuziDesignProfile {
    double openScale = 0.9; // scale of a layer-0 seat before it arrives (hidden pose)
    double openRotation = 0; // rotation in degrees of the hidden pose of layer 0
    double openRise = 0; // rise in points of the hidden pose
    double openBlur = 0; // blur radius of the hidden pose
    double openFlash = 0; // flash of the hidden pose
    double openDuration = 0.17; // duration of a seat's arrival, s
    double openBounce = 0; // bounce of a seat's arrival; with the tuning's overshoot it selects a spring
    double closeScale = 0.94; // scale of the leaving pose
    double closeRotation = 0; // rotation of the leaving pose, degrees
    double closeRise = 0; // rise of the leaving pose, points
    double closeDuration = 0.09; // duration of a seat's departure, s
    double layerDelay = 0.034; // delay from one layer's arrival to the next, s per layer index
    double layerScaleStep = 0.02; // how much smaller each further layer's hidden scale is
    double layerRotation = 0; // extra hidden rotation per layer index, degrees
    bool layerAlternates = false; // odd layers take the opposite hidden rotation
    double slotDelay = 0; // delay per arrival position of a seat within its layer, s
    DuziArrivalOrder slotOrder = DuziArrivalOrder::sequential; // order of the seats of a layer (arrival and departure)
    double slotDip = 0; // a seat starts at scale 1 − `slotDip` (negative: starts larger)
    double slotSwing = 0; // degrees the first seat in turn order starts turned back (counter-clockwise) around the centre; later turns proportionally less, the last not at all
    DuziSlotCollapse slotCollapse = DuziSlotCollapse::none; // where the seats are gathered before they arrive (overrides `slotSwing`)
    double slotLagCap = 0.16; // upper bound of a seat delay made from `slotDelay`, s
    bool guideTrace = false; // the design's guide circles draw themselves when the ring opens
    double guideDuration = 0.46; // time the guide line takes to go around the ring, s
    DuziCurve openCurve = DuziCurve::standard; // easing of a seat's arrival when it is not a spring
    double openHold = 0; // wait before the first layer arrives, s
    double hiddenOpacity = 0; // opacity of a seat that has not arrived yet
    bool instantAppear = false; // a seat switches to full opacity at its turn instead of fading
    double slotSpread = 0; // total spread of the seat delays over one layer, s (takes precedence over `slotDelay`)
    bool slotFollowsGuide = false; // seat delays follow the guide line around the ring (takes precedence over both)
    double layerTurns = 0; // turns (× 360°, counter-clockwise) a seat adds to its arrival swing for each orbit between it and the outermost one, at most 4 orbits
    DuziCurve fanCurve = DuziCurve::standard; // easing of a fan seat's arrival when it is not a spring
    DuziFanRoute fanRoute = DuziFanRoute::straight; // path of a fan seat from its parent
    double fanTwist = 0; // twist of the `curl` route, degrees
    double fanFadeShare = 0; // share of the fan duration over which a fan seat fades in (0: no separate fade)
    bool fanGlyphWithSeat = false; // a fan seat's symbol arrives together with its seat
    bool fanFadeTogether = false; // fan seats start their fade-in together, without their turn's delay
    bool fanSeatTranslates = false; // the fan seat itself travels along the fan route
    double fanStartProgress = 0; // progress along the fan route (0 to 1) at which a fan seat starts
    bool reversesOnClose = false; // the close replays the opening backwards; its length is not capped
    bool mirrorsOnClose = false; // seats leave in the mirror image of their arrival (`mirrorSpan`, `mirrorLag`)
    double mirrorSpeed = 1; // speed of the mirrored close (its times are divided by it)
    double closeFade = 0; // length of the fade that ends a mirrored close, s
    bool reversesClock = false; // a design with a signature closes by running the signature's clock backwards
    bool closesByFade = false; // the ring closes with one plain fade of `fadeDuration`
    double fadeDuration = 0.14; // length of that fade, s
    double clockSettled = 1.4; // signature-clock time at which the opening has settled, s
    double clockSettledPerLayer = 0; // extra settled time per layer beyond the first, s (sum capped at 1.7)
    double closeSpeed = 1; // speed of the backwards signature clock on close
    bool fanReversesClock = false; // a fan closes by running its signature clock backwards
    double fanCloseSpeed = 1; // speed of that backwards fan clock
    int ratchetSteps = 0; // notches the dial's tick ring ratchets through while the ring opens (0: none)
    DuziArrivalOrder fanOrder = DuziArrivalOrder::fromMiddle; // order of the seats of a fan
    double fanTravel = 1; // factor on a fan seat's outward start offset (0: it does not travel)
    bool fanFromParent = false; // fan seats come out of their parent seat
    DuziSignature signature = DuziSignature::none; // the design's signature effect when a ring opens
    double pace = 1; // rate of the signature clock
    double fanPace = 0; // rate of a fan's signature clock; 0 means `pace`
    double fanLead = 0; // wait before a fan's first seat, s
    double fanGlyphLag = 0; // delay of a fan seat's symbol behind its seat, s
    double glyphPop = 1; // scale a seat's content starts from; 1 means the content arrives with its seat
    double glyphDelay = 0; // extra delay of a seat's content behind its seat, s
    double glyphBounce = 0.3; // bounce of the content's spring arrival
    double fanScale = 0.7; // start scale of a fan seat
    double fanRotation = 0; // start rotation of a fan seat, degrees
    double fanRise = 0; // start rise of a fan seat, points
    double fanDuration = 0.19; // duration of a fan seat's arrival, s
    double fanBounce = 0; // bounce of a fan seat's arrival; with the overshoot it selects a spring
    double fanDelay = 0.03; // delay between fan seats, s per arrival position

    // The arrival of the ring as a whole, and of one layer's seats (delayed by layer and hold).
    Animation opening(const DuziDesignTuning& tuning) const;
    Animation opening(int layer, const DuziDesignTuning& tuning) const;
    // The arrival of a seat's content (its symbol).
    Animation contentOpening(const DuziDesignTuning& tuning) const;
    // How long a seat takes to leave; the length factor counts at most 1.2 here.
    double closeLength(const DuziDesignTuning& tuning) const;
    // Delay of a seat's arrival behind its layer.
    double slotLag(int slot, int count, int layer, const DuziDesignTuning& tuning) const;
    // Total time of a mirrored close, and one seat's delay in it.
    double mirrorSpan(int layers, int slots, const DuziDesignTuning& tuning) const;
    double mirrorLag(int layer, int layers, int slot, int count, int slots, const DuziDesignTuning& tuning) const;
    // The arrival of the fan seat whose turn is `index`.
    Animation fanOpening(const DuziDesignTuning& tuning, int index) const;
    // Delay of a seat's departure behind its layer: the last to arrive leaves first.
    double slotLeaveLag(int slot, int count, const DuziDesignTuning& tuning) const;
    // How a seat is scaled and turned before it arrives; `angle` is its place in compass degrees.
    DuziSeatStartPose slotPose(int slot, int count, std::optional<double> angle) const;
    DuziPose hiddenPose(int layer) const;
    DuziPose leavingPose() const;
    double fanClockPace() const { return fanPace > 0 ? fanPace : pace; }

    friend bool operator==(const DuziDesignProfile&, const DuziDesignProfile&) = default;

private:
    Animation arrival(double duration, double bounce, DuziCurve curve, const DuziDesignTuning& tuning) const;
    // The largest seat delay on a layer-0 layer of `slots` seats; 0 below two seats.
    double largestSlotLag(int slots, const DuziDesignTuning& tuning) const;
};

} // namespace vorn
