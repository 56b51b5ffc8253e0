#pragma once
// One seat of a ring layer or of a group fan, drawn in the square of the whole ring (`side` points, the
// ring's centre in its middle) so that every seat of a ring stacks in one space. Its inputs are filled
// by the seat builders; from them it derives the measures and conditions every renderer shares (the
// glass shape and plate, the seats' glass opacity factor, the gradient box, the halo accent, the charge
// reach), picks its design's renderer, stacks the hover looks over the surface and reports hover and
// activation through its callbacks. It keeps three states (the glyph turn and the halo squash) under its
// identity in the view's animated levels.

#include "duzi/view/DuziDesignPieces.h"
#include "duzi/view/DuziLevelMap.h"
#include "model/DuziAction.h"
#include "model/DuziAppearance.h"
#include "model/DuziSlotIndex.h"
#include "toolkit/animation/Animated.h"
#include "toolkit/animation/Animation.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

// What a seat's body read while it was built: the levels (with the value each gave) and whether it
// restarted any. A body built again from the same inputs over these same settled levels is the same.
struct DuziSeatReads {
    std::vector<std::pair<std::string, double>> levels{};
    bool restarted = false;
    // A level read while it moved: the body follows the clock, and what it read is no longer noted.
    bool moving = false;
};

// Where a seat keeps what moves between frames, and what it reports back. Its levels are reached only
// through it, so a body's reads can be noted (`reads`) and nothing it reads goes unseen.
class DuziSeatFrame {
public:
    DuziSeatFrame(DuziDesignPieces& pieces, const DuziDesignFrame& frame, DuziLevelMap& levels, double t)
        : pieces(pieces), frame(frame), t(t), levels_(levels)
    {
    }

    DuziDesignPieces& pieces;
    const DuziDesignFrame& frame;
    double t = 0;
    bool animating = false;
    // When not null, every level read through this frame is noted here.
    DuziSeatReads* reads = nullptr;

    // The level kept under `key`, moved to `target` with `animation` (at once without one) when the
    // target changed; made at the target the first time it is asked for.
    double level(const std::string& key, double target, const std::optional<Animation>& animation);
    // Sets a level without animation (a reset) and then moves it to `target`.
    double restart(const std::string& key, double from, double target, const std::optional<Animation>& animation);
    // The level kept under `key` as it stands, untouched; null when there is none.
    const Animated<double>* find(const std::string& key) const
    {
        const auto found = levels_.find(key);
        const Animated<double>* level = found == levels_.end() ? nullptr : &found->second;
        if (reads) noteFound(key, level);
        return level;
    }
    // The same levels, frame and time, drawn with other pieces.
    DuziSeatFrame with(DuziDesignPieces& other) const
    {
        DuziSeatFrame frame{other, this->frame, levels_, t};
        frame.reads = reads;
        return frame;
    }
    // Which levels these are: two frames over one map read the same levels.
    const void* levelsIdentity() const { return &levels_; }

private:
    void noteRead(const std::string& key, const Animated<double>& level) const
    {
        if (reads) noteFound(key, &level);
    }
    void noteFound(const std::string& key, const Animated<double>* level) const;

    DuziLevelMap& levels_;
};

// Everything a seat is drawn from, compared whole: a ring seat's body is kept while these stay equal
// (DuziSeatBodyMemory), so a new input added here joins that comparison by itself.
struct DuziSeatInputs {
    // Where the seat's states are kept. First, so seats of one ring tell each other apart at once.
    std::string identity{};
    DuziAction action{};
    DuziAppearance appearance{}; // the ring's appearance in effect
    std::string title{};         // the slot's title, the seat's accessibility label
    double side = 0;
    bool isOnGlass = false;
    bool isFan = false;
    bool fanPlate = false;
    std::optional<Box> fanFrame{}; // unit rectangle of the seat frame
    bool isPreview = false;
    double bloomRadius = 0;
    Rgba bloomColour{};
    DuziSlotShape shape{};
    DuziThemeKind theme = DuziThemeKind::original;
    DuziPaint paint{};
    Vec2 iconOffset{};
    double scale = 1;
    bool isHovered = false;
    bool isSelected = false;
    std::optional<Animation> hoverAnimation{};
    std::optional<Animation> liftAnimation{};
    bool lifts = false;
    bool isDragging = false;
    bool drawsGlyph = false;
    bool spotOnly = false;
    double unzipShift = 0;
    double glyphTurn = 0;
    double glyphBoost = 1;
    std::optional<Animation> glyphAnimation{};
    bool whiteArcPlain = false;
    bool darkInk = false;
    // The halo hover variant in effect for this body (read by the builder on every build).
    int haloHoverConcept = 0;
    // What lies under the seat in its frame and moves with none of its looks (a fan item's own plate and
    // shade): kept with the picture of the seat's surface where the seat shows unfaded and unshrunk,
    // so a hover composites one picture there instead of two; under the whole seat, untouched by its fade
    // and shrink, otherwise.
    std::optional<Layer> beneath{};
    // Names what the seat's pixels depend on (ring, look, scale, seat) for the raster cache; empty: its
    // pieces are not cached.
    std::string cacheKey{};

    friend bool operator==(const DuziSeatInputs&, const DuziSeatInputs&) = default;
};

// A seat: its inputs, and the callbacks it only hands on (its body never calls them). Nothing else is
// stored here; an input belongs in DuziSeatInputs.
struct DuziWedgeView : DuziSeatInputs {
    std::function<void(bool)> onHover{};
    std::function<void()> onActivate{};
    // Hands entering, leaving and choosing this seat to the view's callbacks as the slot `index`; an
    // absent callback stays absent.
    void reportAs(DuziSlotIndex index, const std::function<void(std::optional<DuziSlotIndex>)>& viewHover,
                  const std::function<void(DuziSlotIndex)>& viewActivate);

    // The cache key of one of the seat's pieces whose content stays while its opacity or transform
    // moves; empty when the seat has none.
    std::string pieceKey(const std::string& piece) const { return cacheKey.empty() ? std::string() : "seatPiece|" + piece + "|" + cacheKey; }

    // Shape measures.
    double midAngle() const;
    double midRadius() const;
    Vec2 middlePoint() const; // unit point of the frame
    double glowCanvas() const;
    Box frameBox() const { return {0, 0, side, side}; }
    Path outline(const DuziDesignPieces& pieces) const;

    // Derived conditions.
    bool liquid() const { return appearance.liquidGlass || appearance.trueLiquidGlass; }
    bool frost() const { return appearance.liquidGlass && !appearance.trueLiquidGlass; }
    bool haloGlowConcept() const;
    bool haloGlassSquash() const;
    bool haloLiquidSeat() const;
    bool genericDarkAccentSeat() const;
    bool seatGlassDrawn() const;
    bool followsRingGradient() const;
    bool originalGlow() const;
    bool lit() const { return isSelected && !spotOnly; } // selection without the kind test
    bool selectionShown() const;
    bool plainDarkPaint() const;
    double hoverStrength() const;

    // Shared measures.
    DuziDesignShape glassShape(double squashIntro, double squashOutro) const;
    std::optional<DuziLiquidPlate> seatGlassPlate(const DuziDesignPieces& pieces, double squashIntro,
                                                  double squashOutro) const;
    // The seats' glass opacity factor of a base value: 1 without glass; else min(1, a × x) with x × 0.4
    // under liquid glass and a = 2(1 − t) for the material transparency t (2 below 0 or not a number,
    // 0 from 1 up).
    double glassOpacityFactor(double x) const;
    std::optional<Box> gradientBox(const DuziDesignPieces& pieces) const; // unit rectangle
    Vec2 gradientStart(const std::optional<Box>& box) const;              // unit point
    Vec2 gradientEnd(const std::optional<Box>& box) const;                // unit point
    Rgba haloAccent() const;
    double chargeReach() const;

    // The slot glyph's turn `sinceShown` seconds after the seat first showed it: `glyphTurn` turning
    // upright with `glyphAnimation`, upright at once without one. `turning` tells whether it still moves.
    double shownGlyphTurn(double sinceShown, bool* turning = nullptr) const;

    // The seat in its frame, back to front, with its hover looks.
    Layer body(DuziSeatFrame& frame) const;
    // The squash progress (intro, outro) after the hover change handler ran for this body.
    std::pair<double, double> squash(DuziSeatFrame& frame) const;
};

// A field added to the seat beside its callbacks would go unseen by the comparison of its inputs.
static_assert(sizeof(DuziWedgeView) == sizeof(DuziSeatInputs) + sizeof(std::function<void(bool)>) + sizeof(std::function<void()>),
              "a seat's inputs belong in DuziSeatInputs");

} // namespace vorn
