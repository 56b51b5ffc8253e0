#pragma once
// The design pieces as a ring's body draws them: every call goes on to the design's own pieces, and the
// soonest redraw any drawing handed out asks for (the metal's light, chrome's living light, the sun's
// breath) is remembered for the frame. The callers place, wrap and merge those drawings into plain
// layers, which cannot carry the request up to the frame.
//
// A drawing that asks to be drawn again is handed out inside a marked group, and the call that made it is
// kept: a tick that changes nothing but the clocks draws only those calls again, at the new time, into
// their marked groups of the last frame's tree, instead of building the whole ring anew.

#include "duzi/view/DuziDesignPieces.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <variant>
#include <optional>
#include <vector>

namespace vorn {

class DuziTickingPieces final : public DuziDesignPieces {
public:
    explicit DuziTickingPieces(DuziDesignPieces& pieces) : pieces_(pieces) {}

    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override { return pieces_.paint(design, variant); }
    Path path(const DuziDesignShape& shape, Box rect) const override { return pieces_.path(shape, rect); }
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override;
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content, const DuziDesignFrame& frame) override;

    // A frame begins: the requests and kept calls of the last are forgotten.
    void beginFrame();
    // The shortest interval a drawing of this frame asked to be drawn again after; none when none asked.
    std::optional<double> soonest() const { return soonest_; }
    // How many drawings of this frame so far asked to be drawn again: a caller that counts before and
    // after making a part of the frame tells whether anything in that part moves by the clock.
    std::size_t asked() const { return asked_; }

    // Finds the marked groups of this frame's calls in the finished `tree`; false when one is not there
    // (a caller took it apart or left it out) or is there twice, and then the frame cannot be ticked in
    // place.
    bool locate(const LayerTree& tree);
    // Draws the kept calls again with the clocks of `clocks` (time, media time, date) and puts them in
    // their places in `tree`, the tree `locate` was given (or one ticked since). Returns whether any still
    // animates; soonest() then holds what the new drawings ask for. Only after a `locate` that succeeded.
    bool redraw(LayerTree& tree, const DuziDesignEnvironment& clocks);
    // The places `locate` found: the marked groups `redraw` gives new children, child indices from the
    // tree's layers down.
    std::vector<std::vector<std::size_t>> places() const;

private:
    struct Call {
        std::uint64_t mark = 0;
        std::function<DuziDesignDrawing(DuziDesignPieces&, const DuziDesignFrame&)> draw;
        DuziDesignFrame frame;
        std::vector<std::size_t> place; // child indices from the tree's layers down to the marked group
    };
    DuziDesignDrawing noted(DuziDesignDrawing drawing);
    DuziDesignDrawing kept(DuziDesignDrawing drawing, std::function<DuziDesignDrawing(DuziDesignPieces&, const DuziDesignFrame&)> draw,
                           const DuziDesignFrame& frame);

    DuziDesignPieces& pieces_;
    std::optional<double> soonest_;
    std::size_t asked_ = 0;
    std::vector<Call> calls_;
    bool unkept_ = false; // a drawing asked for ticks through a call that cannot be drawn again alone
    // The kinds of modifier seen asking for ticks over still content: only their content is copied
    // before it is handed on, since most modifiers never tick and copying every content cost a deep copy
    // of its layers at each build.
    std::bitset<std::variant_size_v<DuziDesignModifier>> ticksOverStill_;
};

} // namespace vorn
