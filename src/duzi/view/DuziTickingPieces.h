#pragma once
// The design pieces as a ring's body draws them: every call goes on to the design's own pieces, and the
// soonest redraw any drawing handed out asks for (the metal's light, chrome's living light, the sun's
// breath) is remembered for the frame. The callers place, wrap and merge those drawings into plain
// layers, which cannot carry the request up to the frame.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>

namespace vorn {

class DuziTickingPieces final : public DuziDesignPieces {
public:
    explicit DuziTickingPieces(DuziDesignPieces& pieces) : pieces_(pieces) {}

    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override { return pieces_.paint(design, variant); }
    Path path(const DuziDesignShape& shape, Box rect) const override { return pieces_.path(shape, rect); }
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override;
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content, const DuziDesignFrame& frame) override;

    // A frame begins: the requests of the last are forgotten.
    void beginFrame() { soonest_.reset(); }
    // The shortest interval a drawing of this frame asked to be drawn again after; none when none asked.
    std::optional<double> soonest() const { return soonest_; }

private:
    DuziDesignDrawing noted(DuziDesignDrawing drawing);

    DuziDesignPieces& pieces_;
    std::optional<double> soonest_;
};

} // namespace vorn
