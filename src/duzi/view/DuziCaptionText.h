#pragma once
// The pieces a ring's caption is made of: text set one character at a time along the bottom of a
// circle (the halo design's caption follows the ring's curve), the curved band its plate is drawn on,
// and the outline shadow laid round its characters. Widths come from the text measurer the host
// installs (the renderer's, so the layout matches what is drawn); without one an estimate stands in.
// The face is the program's own sans (rounded design) as the host's face chooser names it; without
// one, DejaVu Sans stands in (tests, and hosts that bundle no fonts).

#include "toolkit/layer/Layer.h"
#include "toolkit/layer/TextMeasurer.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct DuziCaptionText {
    struct Face {
        std::string family;
        int weight = 400; // 100...900, as registered
    };
    // Names the face that draws a text of `size` points at a CSS `weight`.
    using FaceChooser = std::function<Face(double size, int weight)>;

    // The caption font: the program's sans face, semibold.
    static TextLayer font(double size, int weight = 600);
    // The chooser every caption and seat label asks for its face (none: DejaVu Sans). Main thread only.
    static void setFaceChooser(FaceChooser chooser);
    // The measurer every caption and label measures with (none: the estimate). Main thread only.
    static void setMeasurer(const TextMeasurer* measurer);
    static double width(const std::string& text, double size, int weight = 600);

    struct Placed {
        std::string character;
        Vec2 offset;    // from the view's centre
        double turn = 0; // radians, the character's own rotation
    };
    // Where each user-perceived character of `text` goes on a circle of `radius` whose lowest point is
    // the view's centre.
    static std::vector<Placed> curved(const std::string& text, double size, double radius);
    // The characters as layers around `centre`, in `colour`.
    static Layer curvedLayer(const std::string& text, double size, double radius, Rgba colour, Vec2 centre);
    // The outline of a band `box.height` thick and `box.width` long along a circle of `radius` whose
    // lowest point is the box's centre (round ends).
    static Path curvedBand(Box box, double radius);
    // The half sweep of that band, radians.
    static double bandHalfSweep(Box box, double radius);
    // The caption's outline shadow (the glyphs' outline) when enabled; `ink` decides light or dark.
    static Layer captionShadow(Layer content, bool enabled, Rgba ink, double scale);
};

} // namespace vorn
