#pragma once
// One evaluation of a ring view: the value, its state, the look in effect, the ring's geometry as drawn,
// its motion, the frame's time and the design frame (environment and store). Every builder of the view
// and of its neighbours (seats, hub, glyphs, fans, preview editing) reads it.

#include "duzi/designs/DuziDesignProfile.h"
#include "duzi/panel/DuziGeometry.h"
#include "duzi/panel/DuziMotion.h"
#include "duzi/view/DuziView.h"
#include "duzi/view/DuziViewLook.h"
#include "duzi/view/DuziViewState.h"

namespace vorn {

struct DuziViewContext {
    const DuziView& view;
    DuziViewState& state;
    DuziViewLook look;
    DuziGeometry geometry;
    DuziMotion motion;
    double t = 0;
    DuziDesignFrame frame;

    // `mediaTime` advances a Solaris ring's clock (its geometry reads it).
    static DuziViewContext make(const DuziView& view, DuziViewState& state, double t,
                                DuziDesignEnvironment environment = {});

    const DuziDesignProfile& profile() const { return motion.profile(); }
    DuziDesignPieces& pieces() const { return state.pieces(); }
    const DuziPaint& paint() const { return look.paint; }
    DuziThemeKind design() const { return look.design(); }
    double scale() const { return geometry.scale; }
    bool motionOn() const { return view.config.motion.enabled; }
    bool tuningOn() const { return motion.tuning().isOn; }
    // The frame's centre in the view's coordinates (origin at the frame's top-left corner).
    Vec2 centre() const { return {geometry.frameSize() / 2, geometry.frameSize() / 2}; }
};

} // namespace vorn
