#pragma once
// The marks the signature effects draw over the ring: the sonar sweep and the glint ring (the
// overlay), the trace lines along seat outlines, and the boot effect's lamps and hub ring. Each is a
// function of the signature clock alone and draws nothing once its effect is over.
//
// The parts that only fade (the sonar disc, the lamps' flash and arc, the hub ring, a whole trace line
// while its seat's scale holds) are keyed groups whose opacity and transform change, so their rasters
// are kept; only the growing trace lines and the glint's trail and head are drawn again each frame.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

bool isSignatureMark(const DuziDesignView& view);
// Draws a signature mark; any other view draws nothing.
Layer drawSignatureMark(const DuziDesignView& view);

Layer signatureOverlayLayer(const DuziSignatureOverlay& overlay);
Layer traceLineLayer(const DuziTraceLine& line);
Layer fanTraceLayer(const DuziFanTrace& trace);
// The arc about `centre`, from `from` to `to` degrees (0 at three o'clock, clockwise on screen).
Path bootArcPath(Vec2 centre, double from, double to, double radius);
Layer bootLampLayer(const DuziBootLamp& lamp);
Layer bootCentreLayer(const DuziBootCentreDuzi& ring);

} // namespace vorn
