#pragma once
// The designs' answer to the ring view's design seam: their paints and seat and hub outlines, the
// glow disc and the mark glyphs. Pieces a design has not built yet fall back to the plain stand-in,
// so the view always gets something sound to draw.

#include "duzi/view/DuziDesignPieces.h"
#include "duzi/view/DuziPlainDesignPieces.h"

namespace vorn {

class DuziDesignKit final : public DuziDesignPieces {
public:
    DuziDesignKit();

    // The desktop's accent colour, which most designs take as their accent role.
    void setAccent(Rgba accent) { accent_ = accent; }
    Rgba accent() const { return accent_; }

    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override;
    Path path(const DuziDesignShape& shape, Box rect) const override;
    // Mark glyphs are drawn in opaque white: the view tints them (they are template images).
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override;
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                            const DuziDesignFrame& frame) override;

private:
    Rgba accent_;
    DuziPlainDesignPieces plain_;
};

} // namespace vorn
