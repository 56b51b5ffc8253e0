#pragma once
// The glass look of a plate or control: a background in the control's outline (native glass with a
// white backing in light mode, or, where native glass cannot show, a window-safe stack of material and
// white), a tint on top, then the content, all clipped to the outline, which is also where the control
// takes hits.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The topmost background layer: the tint deepens on hover and more on press (press wins); a veil is
// white and clear at rest.
Rgba duziGlassChromeTint(const DuziGlassChrome& chrome);

enum class DuziGlassChromeStack { native, windowSafeClear, windowSafeRegular };
DuziGlassChromeStack duziGlassChromeStack(const DuziGlassChrome& chrome);
// The stack drawn in `environment`: with a picture of what lies behind (the settings preview over the
// desktop picture) the glass itself, whatever `windowSafe` asks.
DuziGlassChromeStack duziGlassChromeStack(const DuziGlassChrome& chrome, const DuziDesignEnvironment& environment);

// The background stack alone, bottom first, in the environment's colour scheme.
Layer duziGlassChromeBackground(const DuziGlassChrome& chrome, const DuziDesignEnvironment& environment);

// The content over its glass, clipped to the outline.
DuziDesignDrawing duziGlassChromeApply(const DuziGlassChrome& chrome, DuziDesignDrawing content,
                                       const DuziDesignEnvironment& environment);

// Where the modified view takes hits: its outline. A point outside it passes through.
const Path& hitShape(const DuziGlassChrome& chrome);
bool duziGlassChromeHits(const DuziGlassChrome& chrome, Vec2 point);

} // namespace vorn
