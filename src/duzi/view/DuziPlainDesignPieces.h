#pragma once
// The design seam's stand-in, drawn until the designs' own pieces are handed to the view: one neutral
// light and one dark paint for every design (the metal table gives the dark one), plain sector, disc
// and capsule outlines, the glow disc, the contact shadow, and frost and liquid glass (the plate and the
// glass chrome) as a translucent veil (DuziGlassStandIn); every other view draws nothing and every other
// modifier leaves its content as it is.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

class DuziPlainDesignPieces final : public DuziDesignPieces {
public:
    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override;
    Path path(const DuziDesignShape& shape, Box rect) const override;
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override;
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                            const DuziDesignFrame& frame) override;

    static DuziPaint lightPaint();
    static DuziPaint darkPaint();
    // The outline of one seat shape about `centre`; empty for non-finite numbers or negative radii.
    static Path seatPath(const DuziSlotShape& shape, Vec2 centre);
};

} // namespace vorn
