#pragma once
// The signature effect on the ring's own parts and an open fan's: each modifier computes its part's
// signature frame and turns it into the transform, opacity and colour effects of a group around the
// content. The content itself is never changed: the view hands it over as a keyed group, the effects go
// onto that group, and the renderer only composites its kept raster differently from frame to frame
// (other content gets a plain group around it). Only the blur of icons and plain fan seats rasterises
// its small group again, at a reduced raster scale, while it lasts.
//
// A modifier whose frame changes nothing (the effect is over, or it is not active) returns the content
// exactly as it came.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// Whether `modifier` is one of the signature modifiers below.
bool isSignatureModifier(const DuziDesignModifier& modifier);
// Applies a signature modifier; any other modifier leaves the content as it is.
DuziDesignDrawing applySignature(const DuziDesignModifier& modifier, DuziDesignDrawing content);

DuziDesignDrawing applySignatureSeat(const DuziSignatureSeat& seat, DuziDesignDrawing content);
DuziDesignDrawing applySignatureGlyph(const DuziSignatureGlyph& glyph, DuziDesignDrawing content);
DuziDesignDrawing applySignaturePlate(const DuziSignaturePlate& plate, DuziDesignDrawing content);
DuziDesignDrawing applySignatureCentre(const DuziSignatureCentre& centre, DuziDesignDrawing content);
DuziDesignDrawing applySignatureFanSeat(const DuziSignatureFanSeat& seat, DuziDesignDrawing content);
DuziDesignDrawing applySignatureFanGlyph(const DuziSignatureFanGlyph& glyph, DuziDesignDrawing content);
DuziDesignDrawing applySignatureFanPlate(const DuziSignatureFanPlate& plate, DuziDesignDrawing content);
// Light level L: the colours times the grey of level clamp01(L), then brightness max(L − 1, 0) × 0.17.
DuziDesignDrawing applySeatLight(const DuziSeatLight& light, DuziDesignDrawing content);
// An invisible layer spanning the quarters of the turn the sonar reveal reaches (`upTo`, a fraction of
// the turn from twelve o'clock). Part of the reveal's mask, it holds the mask's bounds still while the
// sweep turns within a quarter, so the offscreen images of the masked ring keep one size and are reused
// instead of being made anew every frame; it paints nothing.
Layer sonarRevealExtent(Vec2 centre, double reach, double upTo);
DuziDesignDrawing applySonarReveal(const DuziSonarReveal& reveal, DuziDesignDrawing content);
DuziDesignDrawing applyGlintBody(const DuziGlintBody& body, DuziDesignDrawing content);

} // namespace vorn
