#pragma once
// The design pieces as a seat's body sees them while it is built to be kept: every call goes on to the
// pieces it watches, and it tells whether each drawing it handed out follows from the call's own
// parameters alone, or from them and levels the pieces keep that settle on targets those parameters
// name. Any other drawing (one that reads the frame's clocks, a picture of its own kept state) makes
// the body one that is built afresh every frame.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

class DuziWatchedPieces final : public DuziDesignPieces {
public:
    explicit DuziWatchedPieces(DuziDesignPieces& pieces) : pieces_(pieces) {}

    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override { return pieces_.paint(design, variant); }
    Path path(const DuziDesignShape& shape, Box rect) const override { return pieces_.path(shape, rect); }
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override;
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content, const DuziDesignFrame& frame) override;

    // Whether every drawing so far followed from its parameters and settling levels only.
    bool plain() const { return plain_; }
    // The pieces watched.
    const DuziDesignPieces& watched() const { return pieces_; }

    // Whether a drawing of `view` follows from its parameters and its settling levels only.
    static bool plainView(const DuziDesignView& view);
    static bool plainModifier(const DuziDesignModifier& modifier);

private:
    DuziDesignPieces& pieces_;
    bool plain_ = true;
};

} // namespace vorn
