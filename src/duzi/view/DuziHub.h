#pragma once
// The hub: the round piece in the middle of every ring that closes it. Each design draws it its own way
// and within a design it follows the glass in use (plain dark or light, frost or liquid, the metal
// palette), the hover look and the pointer. Also the hub's sheen (a glassy light while the pointer is on
// it) and shade (a faint darkening towards the edge of a light hub without glass).
//
// Everything is drawn centred on the view's centre and recomputed from the context on every frame;
// hover changes move through animated levels (DuziViewLevels) whose roles carry the look key, so a
// change of design, glass or palette snaps.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziHub {
    // The hub's hover motions: the press, the rim's dimming and the fades of the sheen, the obsidian glow,
    // the light glass's press shade and the console's light. `tag` names the picture they make among the
    // hub's kept pictures (empty for the live levels, whose body is kept on its own).
    struct Levels {
        double press = 1;
        double rim = 1;
        double sheen = 0;
        double obsidianGlow = 0;
        double pressShade = 0;
        double consoleLit = 0;
        std::string tag;
    };
    // The levels at the frame's time (retargeted to the hover), for the motions the look uses.
    static Levels liveLevels(const DuziViewContext& context);
    // The levels once the motions have ended, at rest or lit; the press is left out (1).
    static Levels settledLevels(const DuziViewContext& context, bool lit);
    // Whether the press shrinks everything the hub body draws, so it can be the body's transform.
    static bool pressesWholeBody(const DuziViewLook& look);

    // The glass plate, the design's content, the gem hover ring and the metal edge, bottom to top.
    static Layer hubBody(const DuziViewContext& context, double diameter, double centreGlass);
    static Layer hubBody(const DuziViewContext& context, double diameter, double centreGlass, const Levels& levels);
    // The body's layers, bottom to top, and which of them is the console's halo: it pulses by the clock,
    // so a kept picture of the hub leaves it out and lays it between what lies under and over it.
    struct Parts {
        std::vector<Layer> layers;
        std::optional<std::size_t> halo;
    };
    static Parts hubParts(const DuziViewContext& context, double diameter, double centreGlass, const Levels& levels);
    // The console hub's boot ring while it fades in or out: a fade that only composites, drawn over the
    // hub, which keeps its picture (and its blurred shadow) meanwhile. None when the ring is steady,
    // and then it is part of the hub.
    static std::optional<Layer> fadingBootRing(const DuziViewContext& context, double diameter);
    // Whether the console hub drawn at `lit` holds its steady boot ring: its two pictures, with and
    // without the ring, go by different names, so an opening switches between kept pictures instead
    // of drawing the hub (and blurring its shadow) again at its start and once the ring is up.
    static bool holdsBootRing(const DuziViewContext& context, double diameter, double lit);
    static bool plainGlassHub(const DuziViewLook& look);
    static bool chromeOpeningDome(const DuziViewLook& look);
    // Which content the design draws (for tests and the gallery).
    enum class Content { none, darkFace, lightGlass, sun, chromeCentre, obsidianHub, ceramicHub, haloHub, consoleHub,
                         dialHub, lightFace };
    static Content content(const DuziViewLook& look);

    static Layer hubSheen(const DuziViewContext& context, double diameter);
    static std::optional<Layer> hubShade(const DuziViewContext& context, double diameter);

    struct SheenTable {
        double base;        // layer 1: black
        double beta;        // layer 2: white highlight
        double gamma;       // layer 3: inner shade
        Rgba rim[3];        // layer 4
    };
    static SheenTable sheenTable(bool dark, bool glass);

    // The chrome opening gradient's stops (white levels over four locations).
    static std::vector<GradientStop> openingStops(bool fullOpacity, double level);
};

} // namespace vorn
