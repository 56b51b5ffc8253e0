#pragma once
// The close glyph: the small × over the hub, four arms from the centre along the diagonals. It has no
// state of its own: four flags (hovered, arrived, closing, animated) give a pose per design (rotation,
// scale, stroke weight, opacity, how much of each arm is drawn) from one table of looks, and the pose
// moves with the design's reveal, close and hover animations, each arm with its own delay.

#include "duzi/view/DuziViewContext.h"
#include "toolkit/layer/Stroke.h"

#include <array>

namespace vorn {

struct DuziCloseGlyph {
    struct Look {
        LineCap cap = LineCap::round;
        bool draws = true;
        double revealRotation = 0;
        double hoverRotation = 0;
        double hoverSplit = 0;
        double hoverReachA = 1;
        double hoverReachB = 1;
        Vec2 hoverSquash{1, 1};
        double hoverDimB = 1;
        double hoverShear = 0;
        double hoverSink = 0;
        bool hoverRedraw = false;
        double restTrim = 1;
        double hoverTrim = 1;
        double closeRotation = 0;
        double revealScale = 1;
        double hoverScale = 1;
        double closeScale = 1;
        double hoverWeight = 1;
        double closeWeight = 1;
        double restOpacity = 1;
        double hoverOpacity = 1;
        double hiddenOpacity = 1;
        std::array<double, 4> revealDelays{};
        std::array<double, 4> closeDelays{};
        std::array<double, 4> hoverDelays{};
        Animation reveal = Animation::easeOut(0.2);
        Animation close = Animation::easeOut(0.2);
        Animation hover = Animation::easeOut(0.2);
    };
    // The row of a design (Solaris has none: it takes the original's).
    static Look look(DuziThemeKind design);

    DuziThemeKind design = DuziThemeKind::original;
    Rgba ink{1, 1, 1, 1};
    Rgba edge{0, 0, 0, 1};
    double reach = 5.5;
    double lineWidth = 1.8;
    bool isHovered = false;
    bool arrived = true;
    bool closing = false;
    bool animated = true;

    struct Pose {
        double rotation = 0; // degrees
        double scale = 1;
        double weight = 0;   // stroke width, points
        double opacity = 1;
        double trim = 1;     // share of each arm drawn
        friend bool operator==(const Pose&, const Pose&) = default;
    };
    Pose pose() const;
    bool revealed() const { return arrived && !closing; }

    struct ArmPose {
        double reachFactor = 1;
        double shear = 0;  // vertical move, points
        double split = 0;  // degrees
        double opacity = 1;
        friend bool operator==(const ArmPose&, const ArmPose&) = default;
    };
    ArmPose arm(int index) const;
    // The hover redraw of an arm `elapsed` seconds after the hover changed (1 when it does not redraw).
    double redraw(int index, double elapsed) const;

    // The glyph at `centre` in the pose given per arm (the caller animates the poses).
    Layer layer(Vec2 centre, const std::array<Pose, 4>& poses, const std::array<ArmPose, 4>& arms,
                const std::array<double, 4>& redraws) const;
    // The glyph at `centre` at rest in its target pose.
    Layer layer(Vec2 centre) const;
};

} // namespace vorn
