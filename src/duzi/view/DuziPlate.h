#pragma once
// The body of the ring under its seats: which plate a design gets for its glass, paint and signature
// (a disc, seat-shaped backings, pieces that travel with their seats, glass, a contact shadow or
// nothing), the plate bodies by style, the backing shape, the seat cut-out, the dial's tick ring and
// the obsidian guides. Everything is drawn in the view's frame (the ring's centre in its middle).

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziPlate {
    // Which plate the ring gets, in the order the cases are tried.
    enum class Kind {
        none,              // console and dial on glass, halo and Solaris on glass
        ceramicGlass,      // a glass band (an annulus on the live ring, a disc in the preview)
        obsidianGlass,     // the obsidian plate over its contact shadow
        shadowOnly,        // original and chrome on glass
        signatureBackings, // one backing per seat, each carrying the signature
        haloSeatPlates,    // one plate per seat, arriving with its seat
        darkGlassBacking,  // dark chrome, console or dial glass: the original look on the backing
        dialDisc,          // the dial's face-coloured disc
        darkAccentBacking, // dark obsidian or halo glass: the original look on the backing
        plateLayer,        // the design's own plate on its backing
    };
    static Kind kind(const DuziViewContext& context);
    static std::optional<Layer> plate(const DuziViewContext& context);

    static bool glassyConsoleOrDial(const DuziViewContext& context);
    // The style (a design's raw value, 0 for the plain disc) and paint the plate layer picks; no style
    // for the designs without a plate (halo, dial).
    struct Choice {
        int style = 0;
        DuziPaint paint{};
    };
    static std::optional<Choice> plateChoice(const DuziViewContext& context);
    // The chosen plate in `shape`; animating while its guides trace in or out, when a picture of it
    // kept under the plate's key would hold a passing frame.
    static std::optional<DuziDesignDrawing> plateDrawing(const DuziViewContext& context, const Path& shape, bool isDuzi);
    // One plate for a style and paint in `shape`; `fanBounds` (unit rectangle of the ring's square) for a
    // fan's plate; the gradients run between the unit points `start` and `end` of the ring's square.
    static DuziDesignDrawing plateBody(const DuziViewContext& context, int style, const DuziPaint& paint, const Path& shape,
                                       bool isDuzi, std::optional<Box> fanBounds, Vec2 start, Vec2 end);
    static DuziContactShadow plateShadow(const DuziViewContext& context);
    static Path backingShape(const DuziViewContext& context);
    static Layer seatCutOutMask(const DuziViewContext& context);

    // One tile per seat of a layer, each carrying the signature on its own.
    static std::vector<Layer> seatTiles(const DuziViewContext& context, int layer);
    static DuziDesignDrawing haloSeatPlate(const DuziViewContext& context, int layer, int slot);
    static DuziDesignDrawing dialTicks(const DuziViewContext& context, bool forFan, const DuziDialTicks& ticks,
                                       double outerReach);

    // The ring's square in the view's frame, and a unit point of it there.
    static Box ringBox(const DuziViewContext& context);
    static Vec2 inRing(const DuziViewContext& context, Vec2 unit);
};

} // namespace vorn
