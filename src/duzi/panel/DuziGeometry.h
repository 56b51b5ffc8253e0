#pragma once
// Where everything of a ring lies: the hub, the layers' bands, the seats on them, the band of an open
// fan, the caption's radius, the square the ring and its glow need, and which seat is under a point.
// The panel asks it 120 times a second which seat is under the pointer; the view and the renderers
// read every radius and angle from it, so drawing and hit testing always agree.
//
// Coordinates: lengths in points, already multiplied by the ring's scale; points relative to the
// ring's centre with x right and y DOWN (ring space, see DuziPoint.h); angles in compass degrees, 0
// straight up and growing clockwise. A position at angle a and radius r lies at
// (r cos(a − 90°), r sin(a − 90°)). Only the menu-bar placement functions at the end work in the
// global y-up screen space; the X11 screen service converts into that space before calling them.
//
// The value is copied freely; the solaris clock it points at is shared, never copied.

#include "duzi/panel/DuziFanOrigin.h"
#include "duzi/panel/DuziPoint.h"
#include "duzi/panel/DuziRect.h"
#include "model/DuziSlotIndex.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/panel/SolarisLayout.h"
#include "duzi/panel/SolarisMoons.h"
#include "model/DuziThemeKind.h"

#include <optional>
#include <span>
#include <vector>

namespace vorn {

struct DuziAppearance;
struct DuziConfiguration;

// What a ring's look contributes to its geometry, as plain numbers (taken from a DuziAppearance).
struct DuziGeometryLook {
    DuziThemeKind theme = DuziThemeKind::original;
    double groupGap = 1;
    double glowSpread = 0.5;
    double glowSize = 1;
    double pointerLight = 0;
    double pointerSize = 1;
    bool glass = false; // frost or liquid material

    static DuziGeometryLook of(const DuziAppearance& appearance);
    friend bool operator==(const DuziGeometryLook&, const DuziGeometryLook&) = default;
};

struct DuziPolar {
    double degrees = 0;
    double radius = 0;
    friend bool operator==(const DuziPolar&, const DuziPolar&) = default;
};

class DuziGeometry {
public:
    // An open fan as the hit test sees it: its centre angle (degrees) and its number of items.
    struct OpenFan {
        double centreAngle = 0;
        int count = 0;
    };

    // Everything a panel geometry depends on; the panel rebuilds its geometry only when this changes.
    // Numbers are stored sanitised (no NaN), so an equal configuration always gives an equal key.
    struct CacheKey {
        int layerCount = 1;
        int referenceSlots = 0;
        DuziThemeKind theme = DuziThemeKind::original;
        std::vector<int> counts;
        double scale = 1;
        double centreSize = 1;
        double groupGap = 1;
        bool hubFillsGap = false;
        double glowSpread = 0.5;
        double glowSize = 1;
        double pointerSize = 1;
        bool pointerLit = false;
        bool glass = false;

        CacheKey() = default;
        CacheKey(int layerCount, const DuziConfiguration& config, const DuziAppearance& appearance,
                 int referenceSlots, std::vector<int> counts);
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };

    // Type-level fan widths, degrees.
    static constexpr double expansionStep = 30;
    static constexpr double minimumExpansionStep = 17;
    static constexpr double maximumExpansionStep = 60;
    static constexpr double expansionArc = 150;
    static constexpr double linkedExpansionArc = 180;
    // Layers a ring may have; a larger count is held to it (it also bounds the per-sample loops).
    static constexpr int maximumLayers = 3;

    // The classic look: scale held to 0.8 … 2.2, hub size to 0.5 … 1.3.
    DuziGeometry(int layerCount, double scale, double centreScale);
    // The classic look adjusted for a design, its glow and its pointer light.
    DuziGeometry(int layerCount, double scale, double centreScale, const DuziGeometryLook& look);
    // From the configuration's scale and its appearance (the panel passes the ring's effective look
    // with the configuration's own hub size).
    DuziGeometry(int layerCount, const DuziConfiguration& config, int referenceSlots = 0);

    // Stored fields.
    double centerRadius = 0;
    double centerGap = 0;
    bool staggersLayers = false;
    double layerThickness = 0;
    double layerGap = 0;
    double outerPadding = 0;
    double wedgeCornerRadius = 0;
    int layerCount = 1;
    double scale = 1;
    double expansionGap = 1;
    int expansionReferenceSlots = 0;
    bool isSolaris = false;
    SolarisClock* solarisClock = &SolarisClock::live();
    std::vector<int> solarisCounts;
    std::optional<double> solarisReach;
    double glowRoom = 40;
    double chromeCentreBoost = 0;

    // Derived lengths.
    double layerPitch() const;
    double innerRadius(int layer) const;
    double outerRadius(int layer) const;
    double iconRadius(int layer) const;
    double radius() const;
    double size() const { return 2 * radius(); }
    double expansionThickness() const;
    double expansionInnerRadius() const;
    double expansionOuterRadius() const;
    double expansionIconRadius() const;
    double fanInnerRadius(std::optional<DuziFanOrigin>) const { return expansionInnerRadius(); }
    double fanOuterRadius(std::optional<DuziFanOrigin>) const { return expansionOuterRadius(); }
    double fanIconRadius(std::optional<DuziFanOrigin>) const { return expansionIconRadius(); }
    double fanReachStart(std::optional<DuziFanOrigin> = std::nullopt) const;
    double captionRestRadius() const;
    double radiusWithExpansion() const;
    double frameSize() const { return 2 * (radiusWithExpansion() + glowRoom); }
    double captionAllowance() const { return 44 * scale; }
    double moonRadius() const { return SolarisLayout::planetRadius * scale; }
    double planetRadius() const { return SolarisLayout::planetRadius * scale; }
    double pointerGlowRadius(double pointerSize, double glowSpread) const;
    double pointerGlowRadius(const DuziAppearance& appearance) const;
    double satelliteRadius(int firstLayerCount) const;
    struct Guides {
        double orbit = 0;
        double inner = 0;
    };
    Guides obsidianGuides(int layer, int firstLayerCount) const;
    std::vector<double> obsidianGuideRadii(int firstLayerCount) const;
    static std::vector<double> dialTickAngles(std::span<const int> slotCounts);

    // Angles.
    static double degrees(DuziPoint p); // compass angle of a point, in [0, 360)
    static double angle(int slot, int count);
    double angle(int layer, int slot, int count) const;
    DuziPolar seatPolar(int layer, int slot, int count, bool logical) const;
    double seatAngle(int layer, int slot, int count) const { return seatPolar(layer, slot, count, false).degrees; }
    DuziPoint iconOffset(int layer, int slot, int count) const;
    static DuziPoint point(DuziPolar polar);

    // Solaris.
    DuziPolar solarisPolar(int layer, int slot, int count, double time) const;
    // The moons of a fan of `count` items, cached on the clock per display time.
    SolarisMoons solarisMoons(int count, DuziFanOrigin origin) const;
    bool isOnSolarisTether(DuziPoint p, const SolarisMoons& moons) const;

    // Fans.
    double expansionItemWidth(int count, std::optional<DuziFanOrigin> origin) const;
    double expansionAngle(int item, int count, double centre, std::optional<DuziFanOrigin> origin) const;
    DuziPolar fanPolar(int item, int count, double centre, std::optional<DuziFanOrigin> origin) const;
    DuziPoint expansionIconOffset(int item, int count, double centreAngle, std::optional<DuziFanOrigin> origin) const;

    // Hit testing.
    bool isCentre(DuziPoint p) const;
    std::optional<DuziSlotIndex> slot(DuziPoint p, std::span<const int> slotCounts,
                                      std::optional<OpenFan> expansion = std::nullopt,
                                      std::optional<DuziFanOrigin> expansionOrigin = std::nullopt) const;

    // Placement of a ring opened from the menu bar (global y-up screen space).
    double menuBarShiftUp(bool showsCaption, bool clearsDialTicks) const;
    bool menuBarFits(const DuziRect& screenFrame, double shiftUp) const;
    static DuziPoint menuBarCentre(const DuziRect& screenFrame, double shiftUp);
    static DuziPoint openingCentre(DuziPoint pointerCentre, std::optional<DuziRect> displayFrame, double shiftUp);
    // Placement of a ring opened at the pointer: the pointer itself where the ring (reaching `radius`
    // left, right and up) and its caption (reaching `belowReach` down) fit inside the display's frame,
    // else the nearest centre where they do; centred on the display along an axis they cannot fit.
    static DuziPoint pointerCentre(DuziPoint pointer, const DuziRect& displayFrame, double radius, double belowReach);
    // How far the ring and its caption reach below the centre.
    double reachBelow(bool showsCaption, bool clearsDialTicks) const
    {
        return radius() + 2 * menuBarShiftUp(showsCaption, clearsDialTicks);
    }

private:
    void applyLook(const DuziGeometryLook& look);
    std::optional<DuziSlotIndex> fanHit(DuziPoint p, double d, double a, const OpenFan& fan,
                                        std::optional<DuziFanOrigin> origin) const;
    std::optional<DuziSlotIndex> seatHit(DuziPoint p, double d, double a, std::span<const int> counts) const;
    SolarisClock& clock() const { return solarisClock ? *solarisClock : SolarisClock::live(); }
    // Valid until the clock's next moon computation; the hit test reads it in place.
    const SolarisMoons& cachedMoons(int count, DuziFanOrigin origin) const;
    SolarisMoons computeMoons(int count, DuziFanOrigin origin) const;
};

} // namespace vorn
