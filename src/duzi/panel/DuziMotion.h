#pragma once
// Every timing question about a ring's movement for one design under the user's motion settings:
// with which animation a seat, its content or a fan item arrives and leaves, how long the ring needs
// to open and to leave, how a seat looks before it arrives and while it leaves, and how the design's
// signature clock runs back on close. A small value made, read and dropped within one computation.
//
// The motion is "live" when the settings' master switch is on and the design's tuning is on. Members
// that depend on it give no animation, 0 seconds, false or the shown pose when it is not; the role
// animations (highlight, icon lift, caption, window pages) follow the settings only.

#include "duzi/designs/DuziDesigns.h"
#include "duzi/panel/DuziArrivalPhase.h"
#include "duzi/panel/DuziPoint.h"
#include "duzi/panel/DuziTransition.h"

#include "model/DuziMotionSettings.h"
#include "model/DuziThemeKind.h"
#include "model/DuziTiming.h"
#include "toolkit/animation/Animation.h"

#include <optional>

namespace vorn {

struct DuziFanRoutePoints {
    DuziPoint parent; // the parent seat's centre, ring coordinates
    DuziPoint place;  // the item's place
};

class DuziMotion {
public:
    DuziMotion(DuziMotionSettings settings, DuziThemeKind theme) : settings_(std::move(settings)), theme_(theme) {}

    const DuziMotionSettings& settings() const { return settings_; }
    DuziThemeKind theme() const { return theme_; }
    DuziDesignTuning tuning() const { return settings_.tuning(theme_); }
    const DuziDesignProfile& profile() const { return DuziDesigns::of(theme_).motion; }

    bool designMoves() const;
    bool closesByFade() const;
    DuziSignature signature() const;
    bool reversesClock() const;

    DuziPose pose(DuziArrivalPhase phase, int layer) const;

    std::optional<Animation> arrival() const;
    std::optional<Animation> arrival(int layer) const;
    std::optional<Animation> arrival(int layer, int slot, int count) const;
    std::optional<Animation> contentArrival(int layer, int slot, int count) const;

    std::optional<Animation> departure() const;
    std::optional<Animation> departure(int layers, int slots) const;
    std::optional<Animation> departure(int layer, int layers, int slot, int count, int slots) const;
    std::optional<Animation> seatLeaveFade(int layer, int layers, int slot, int count, int slots) const;
    std::optional<Animation> contentDeparture(int layer, int layers, int slot, int count, int slots) const;

    double closeDuration() const;
    // Seconds until the opening has settled; `slots` is the largest layer's count.
    double arrivalSpan(int layers, int slots) const;
    // Seconds the panel keeps a closing ring on screen.
    double leaveDuration(int layers, int slots) const;

    // The signature clock run backwards; these ignore the switches but use the tuning's length.
    double reverseStart(int layers) const;
    double reverseSpan(int layers) const;
    Animation reverseAnimation(int layers) const;

    std::optional<Animation> fanOpen() const;
    std::optional<Animation> fanClose() const;
    DuziTransition fanTransition(int index, int count, DuziUnitPoint anchor, bool instantExit, bool glyph,
                                 bool seatSlides, DuziSize rise, std::optional<DuziSize> launch,
                                 std::optional<DuziFanRoutePoints> route) const;
    DuziTransition fanPlateFade(bool instantExit) const;

    std::optional<Animation> highlight() const { return role(settings_.highlight); }
    std::optional<Animation> iconLift() const { return role(settings_.iconLift); }
    std::optional<Animation> caption() const { return role(settings_.caption); }
    std::optional<Animation> windowPages() const { return role(settings_.windowPages); }
    bool iconLifts() const { return settings_.enabled && settings_.iconLift.isOn; }

    // The toolkit's animation for a model timing value.
    static Animation animationOf(const DuziTiming& timing);

private:
    bool live() const { return designMoves(); }
    std::optional<Animation> role(const DuziAnimation& animation) const;
    double fanFadeDuration() const;

    DuziMotionSettings settings_;
    DuziThemeKind theme_;
};

} // namespace vorn
