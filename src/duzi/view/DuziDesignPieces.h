#pragma once
// The one seam between the ring view and the designs: the values they exchange (a design's paint and a
// seat's outline), the environment of a frame, a store for pieces that keep a level or a start time, the
// parameters of every design view and modifier the view places, and the interface with its four entries.
//
// The view never draws a design ornament itself: it fills a parameter struct and asks `draw` (a view:
// returns its layer in its own frame, which the caller places) or `apply` (a modifier: returns the
// content changed). The designs' implementation is handed to the view by the program; until it exists
// the view draws with DuziPlainDesignPieces.
//
// Angles of outlines are radians, 0 pointing right and growing clockwise on screen (y down); radii are
// points from the ring's centre. A "shape" field is the ready outline (a Path in the drawing's frame).

#include "base/Rgba.h"
#include "duzi/designs/DuziSignature.h"
#include "model/DuziGlassKind.h"
#include "model/DuziThemeKind.h"
#include "toolkit/animation/Animation.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Layer.h"
#include "toolkit/layer/Path.h"
#include "toolkit/layer/Vec2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace vorn {

class DuziPointerLight; // the session's pointer light; the view only passes it on
class SolarisClock;

// ---------------------------------------------------------------------------------------------
// Values

struct DuziPaint {
    Rgba discTop{};
    Rgba discBottom{};
    Rgba rim{};
    Rgba faceTop{};
    Rgba faceBottom{};
    Rgba hair{};
    Rgba faceLit{};
    Rgba ink{};
    Rgba inkDim{};
    Rgba hub{};
    Rgba hubDuzi{};
    Rgba hubInk{};
    Rgba accent{};
    Rgba furniture{};
    bool isDark = false;

    friend bool operator==(const DuziPaint&, const DuziPaint&) = default;
};

// Which table a paint comes from: a design's light or dark palette, or its metal palette.
enum class DuziPaintVariant { light, dark, metal };

struct DuziSlotShape {
    struct Sector {
        double cornerRadius = 0;
        friend bool operator==(const Sector&, const Sector&) = default;
    };
    struct Teardrop {
        double tipRadius = 0;
        friend bool operator==(const Teardrop&, const Teardrop&) = default;
    };
    struct Lozenge {
        int variant = 0;
        std::optional<double> radius{}; // none: min(0.32 × middle radius × |sweep|, 0.34 × band)
        friend bool operator==(const Lozenge&, const Lozenge&) = default;
    };
    struct Capsule {
        friend bool operator==(const Capsule&, const Capsule&) = default;
    };
    using Kind = std::variant<Sector, Teardrop, Lozenge, Capsule>;

    Kind kind = Sector{};
    double startAngle = 0;
    double endAngle = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    bool followsCentre = false;
    double centreRadius = 0;
    double hairline = 0;

    friend bool operator==(const DuziSlotShape&, const DuziSlotShape&) = default;
};

enum class DuziColourScheme { light, dark };

// The picture behind a ring, prepared once for its glass materials when the ring opens: blurred at two
// strengths and nearly clear, or one flat colour (a plate drawn over a plain colour). The images span
// `size`, the ring's frame in points; `contentId` names the soft image, +1 the heavy, +2 the clear one.
struct DuziMaterialBackdrop {
    std::shared_ptr<const PixelBuffer> soft{};
    std::shared_ptr<const PixelBuffer> heavy{};
    std::shared_ptr<const PixelBuffer> clear{};
    std::uint64_t contentId = 0;
    std::optional<Rgba> flat{};
    Vec2 size{};
};

// What every design piece may read of the frame it is drawn in.
struct DuziDesignEnvironment {
    double time = 0;       // the frame's time (seconds, the view's clock)
    double mediaTime = 0;  // monotonic media time, the one the Solaris clock advances with
    double date = 0;       // seconds since 1 January 2001, for timelines phased on that date
    bool metalPaused = false;
    std::optional<double> metalInterval = 1.0 / 30.0;
    bool duziPreviewHidden = false;
    bool haloQuietEdges = false;
    double lightBackdrop = 0;
    DuziColourScheme colourScheme = DuziColourScheme::dark;
    bool reduceMotion = false;
    std::optional<Rgba> accentColour{};
    bool appActive = true;
    // The picture behind the ring, for materials that refract it (none until one is supplied).
    std::shared_ptr<const PixelBuffer> backdrop{};
    // The prepared picture behind the ring, and where the ring frame's top-left corner lies in the
    // frame a piece is drawn in (a seat's plate is drawn in the seat's own frame).
    std::shared_ptr<const DuziMaterialBackdrop> materials{};
    Vec2 backdropOrigin{};

    // The same environment without its clocks (time, media time, date): what a drawing that does not
    // follow them depends on.
    DuziDesignEnvironment withoutClocks() const
    {
        DuziDesignEnvironment still = *this;
        still.time = still.mediaTime = still.date = 0;
        return still;
    }

    friend bool operator==(const DuziDesignEnvironment&, const DuziDesignEnvironment&) = default;
};

// State that a design piece keeps from frame to frame (a level, a start time, a flag), one entry per
// identity its Part names. Entries untouched during a frame are dropped at its end once they say they
// have settled, so a piece that leaves the ring is forgotten after its last animation.
class DuziDesignStore {
public:
    // The entry of `identity`, made with `make` when absent (or when it holds another type).
    template <typename T>
    T& entry(const std::string& identity, const std::function<T()>& make = [] { return T{}; })
    {
        Entry& slot = entries_[identity];
        if (!slot.value || slot.type != std::type_index(typeid(T))) {
            slot.value = std::make_shared<T>(make());
            slot.type = std::type_index(typeid(T));
            slot.settled = [](const void*, double) { return true; };
        }
        slot.touched = true;
        if (noted_) noted_->push_back(identity);
        return *static_cast<T*>(slot.value.get());
    }
    // While `noted` is not null, the identity of every entry asked for is added to it.
    void note(std::vector<std::string>* noted) { noted_ = noted; }
    std::vector<std::string>* noted() const { return noted_; }
    // Marks the entry of `identity` as used this frame, as asking for it would; false when there is none.
    bool touch(const std::string& identity);
    // How the entry of `identity` tells that it has settled at a time (default: always).
    void setSettled(const std::string& identity, std::function<bool(const void*, double)> settled);

    void beginFrame();
    // Drops every entry not touched since beginFrame that has settled at `now`.
    void endFrame(double now);
    std::size_t size() const { return entries_.size(); }
    bool contains(const std::string& identity) const { return entries_.count(identity) != 0; }

private:
    struct Entry {
        std::shared_ptr<void> value{};
        std::type_index type = std::type_index(typeid(void));
        bool touched = false;
        std::function<bool(const void*, double)> settled{};
    };
    std::map<std::string, Entry> entries_;
    std::vector<std::string>* noted_ = nullptr;
};

struct DuziDesignFrame {
    DuziDesignEnvironment environment{};
    DuziDesignStore* store = nullptr;
};

// What a design view or modifier gives back: its layer, whether it still moves, and how soon it wants
// to be drawn again (none: only on change).
struct DuziDesignDrawing {
    Layer layer{};
    bool animating = false;
    std::optional<double> tickInterval{};

    friend bool operator==(const DuziDesignDrawing&, const DuziDesignDrawing&) = default;
};

// ---------------------------------------------------------------------------------------------
// Shapes the designs draw

struct DuziAnnulusShape {
    double hole = 0;
    int kind = 0;
    double t = 0;
    double c = 0;
};
struct DuziChromeOpeningShape {};
struct DuziChromeBandShape {};
struct DuziMetalPod {
    double diameter = 0;
    Vec2 offset{};
};
struct HaloSquashedShape {
    DuziSlotShape base{};
    double intro = 0;
    double outro = 0;
    double angle = 0;
    Vec2 anchor{0.5, 0.5}; // unit point
    bool squeezes = false;
    double shift = 0;
};
struct HaloCentreDisc {
    double radius = 0;
};
struct DuziCenteredShape {
    Path base{};
    Vec2 size{};
};
using DuziDesignShape = std::variant<DuziSlotShape, DuziAnnulusShape, DuziChromeOpeningShape, DuziChromeBandShape,
                                     DuziMetalPod, HaloSquashedShape, HaloCentreDisc, DuziCenteredShape>;

// ---------------------------------------------------------------------------------------------
// Views (drawn by `draw`)

struct DuziMetalEdge {
    Path shape{};
    double canvas = 0;
    double fieldSize = 0;
    double width = 0;
    bool filled = false;
    bool roundJoins = false;
    bool bevelJoins = false;
    float exposure = 1;
    float fringeAmount = 0;
    bool frozen = false;
};
struct DuziLiquidPlate {
    Path shape{};
    DuziGlassKind kind = DuziGlassKind::none;
    bool isDark = false;
    double scale = 1;
    double glass = 0;
    double transparency = 0;
    bool isHovering = false;
    bool isPreview = false;
    bool inWindow = false;
    bool drawsEdge = false;
    bool keepsPreviousFrost = false;
    bool frostsSmallPiece = false;
    bool edgeLens = false;
};
struct DuziContactShadow {
    double radius = 0;
    double reach = 0;
    double opacity = 0;
    double drop = 0;
};
struct DuziGlowDisc {
    Rgba colour{};
    double strength = 0;
    double spread = 0;
    double radius = 0;
};
struct DuziDialTicks {
    int count = 0;
    double outer = 0;
    double scale = 1;
    std::vector<double> angles{};
    std::vector<int> skip{};
    double thickness = 0;
    double side = 0; // the square the crown is drawn in; 0: just large enough for it
};
struct DuziSunkRimLight {
    std::shared_ptr<DuziPointerLight> light{};
    std::optional<DuziSlotShape> outline{};
    std::optional<double> circle{};
    double scale = 1;
    double canvas = 0;
    Rgba ink{};
    Vec2 anchor{};
    std::string identity{}; // a new one replays the sink
};
struct ObsidianOrbitSweep {
    std::vector<double> rings{}; // per layer its inner guide, then its middle one
    double angle = 0;
    double scale = 1;
    Rgba colour{};
    Rgba glow{};
    double strength = 0;
    double side = 0;
    std::string identity{}; // a new one replays the sweep
    bool together = false;  // every ring's arcs start at once, not one ring after another
    friend bool operator==(const ObsidianOrbitSweep&, const ObsidianOrbitSweep&) = default;
};
struct HaloChargeLight {
    Path shape{};
    double side = 0;
    double scale = 1;
    Rgba accent{};
    Rgba line{};
    double strength = 0;
    Vec2 anchor{};
    double thickness = 0;
    std::vector<Rgba> fillColours{};
    double fillStart = 0;
    double fillEnd = 0;
    double reach = 0;
    std::optional<Rgba> bloom{};
    bool active = false;
    std::string identity{}; // where its `level` is kept
};
struct HaloChargeEcho {
    std::vector<std::pair<DuziSlotShape, double>> seats{}; // outline and its delay in seconds
    double side = 0;
    double scale = 1;
    bool glow = false;
    Rgba colour{};
    std::string identity{}; // its start time is kept under it
};
struct HaloSpillLayer {
    std::vector<DuziSlotShape> seats{};
    std::optional<int> lit{}; // index in `seats` of the lit seat
    bool wraps = false;
    double side = 0;
    double scale = 1;
    Rgba accent{};
    Rgba line{};
    std::optional<Rgba> bloom{};
    double strength = 0;
    double reachScale = 1;
    std::string identity{}; // "spill-" and the lit seat's ring layer: each seat's light is kept under it
};
struct SolarisMover {
    SolarisClock* clock = nullptr;
    double interval = 1.0 / 60.0;
    std::function<Vec2(double)> position{};
    std::shared_ptr<const Layer> content{};
    std::shared_ptr<const Layer> edge{};
    std::shared_ptr<const Layer> trail{};
    Vec2 trailSize{};
};
struct DuziSignatureOverlay {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    double radius = 0;
    double hub = 0;
    double scale = 1;
    Rgba tint{};
    double side = 0; // the square it is drawn in, the ring's centre at its middle
};
struct DuziSignatureFanSeat {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    int index = 0;
    int count = 0;
    Vec2 anchor{0.5, 0.5}; // unit point of a square of `side`
    bool plain = false;
    bool active = false;
    double unit = 0;
    double side = 0;
};
struct DuziSignatureFanGlyph {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    int index = 0;
    int count = 0;
    bool active = false;
    double unit = 0;
};
struct DuziFanTrace {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    int index = 0;
    int count = 0;
    Path shape{};
    double scale = 1;
};
struct DuziChromeCentre {
    double radius = 0;
    double scale = 1;
    bool isHovered = false;
    double glass = 0;
    bool isDark = false;
    bool drawsOutline = false;
    std::optional<Rgba> openingFill{};
    bool openingDome = false;
};
struct SolarisSun {
    double side = 0;
    double scale = 1;
    bool isDark = false;
    bool animated = false;
    std::string sun{};
    std::string light{};
};
struct DuziConsoleHalo {
    double side = 0;
    double scale = 1;
    Rgba light{};
    bool lit = false;
    std::string identity{}; // where its lit level is kept
};
struct DuziBootCentreDuzi {
    double t = 0;
    double c = 0;
    Rgba colour{};
    double lineWidth = 0;
    double side = 0; // the square the ring is inset into
};
struct DuziEdgeCentreHover {
    bool isHovered = false;
    double scale = 1;
    double side = 0;        // the square it is drawn in; 0: 46 × scale
    std::string identity{}; // where its hover fade is kept
};
struct DuziEdgeDiscHover {
    Path shape{};
    bool isHovered = false;
    double scale = 1;
    std::string identity{};
};
struct DuziChromeSeatHover {
    Path shape{};
    bool isHovered = false;
    double scale = 1;
    std::optional<DuziSlotShape> slot{}; // the seat's angles and radii (none: nothing to draw)
    double side = 0;                      // the square the layer is drawn in, the ring's centre its middle
};
struct DuziDialSeatHover {
    Path shape{};
    bool isHovered = false;
    Rgba colour{};
    bool fromInside = false;
    double innerRadius = 0; // the seat's radii and the side of the square it is drawn in, centred on
    double outerRadius = 0; // the ring's centre (0: taken from the outline's bounds)
    double side = 0;
    std::string identity{};
};
struct DuziSeatBloom {
    Path shape{};
    bool isHovered = false;
    Rgba colour{};
    double strength = 0;
    double spread = 0;
    double radius = 0;
    Vec2 centre{};
    bool isDark = false;
    double scale = 1;
    double side = 0; // the square it is drawn in (0: the outline's bounds)
    std::string identity{};
};
struct HaloAuroraFx {
    Path shape{};
    double startAngle = 0;
    double endAngle = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    double side = 0;
    double scale = 1;
    std::optional<Vec2> anchor{};
    std::optional<double> thickness{};
    double depth = 0;
    double auroraSize = 0;
    bool active = false;
    std::string identity{};
};
struct HaloConceptFx {
    Path shape{};
    double side = 0;
    double scale = 1;
    Rgba accent{};
    double strength = 0;
    bool isDark = false;
    int hoverConcept = 0; // the halo hover concept, 1 to 3
    bool active = false;
    double innerRadius = 0; // the seat's band, for the washes' radial gradients
    double outerRadius = 0;
    std::string identity{}; // where its fade is kept
};
struct DuziTraceLine {
    double t = 0;
    double c = 0;
    Path shape{};
    double scale = 1;
    Vec2 anchor{};
    double side = 0; // the square `anchor` is a unit point of
};
struct DuziBootLamp {
    double t = 0;
    double c = 0;
    bool fan = false;
    int layer = 0;
    int index = 0;
    int count = 0;
    Path shape{};
    double from = 0;
    double to = 0;
    double radius = 0;
    Rgba light{};
    double scale = 1;
    double lineWidth = 0;
    double inset = 0;
    double side = 0; // the square the arc's centre is the middle of
};
struct SolarisSunlitFace {
    double radius = 0;
    double scale = 1;
    Rgba colour{};
    double strength = 0;
    bool lit = false;
    std::optional<double> orbit{};
    double sunRadius = 0;
    std::optional<double> reach{};
    std::string identity{};
    double facing = 0; // the turn, in radians, that points the face's +x side at the sun
};
struct SolarisOrbitTrail {
    double orbit = 0;
    double planet = 0;
    double scale = 1;
    Rgba colour{};
    double strength = 0;
    bool lit = false;
    std::string identity{};
    friend bool operator==(const SolarisOrbitTrail&, const SolarisOrbitTrail&) = default;
};
struct VornMarkGlyph {
    Vec2 size{};
};
struct AdobeMarkGlyph {
    Vec2 size{};
};

using DuziDesignView =
    std::variant<DuziMetalEdge, DuziLiquidPlate, DuziContactShadow, DuziGlowDisc, DuziDialTicks, DuziSunkRimLight,
                 ObsidianOrbitSweep, HaloChargeLight, HaloChargeEcho, HaloSpillLayer, SolarisMover,
                 DuziSignatureOverlay, DuziSignatureFanSeat, DuziSignatureFanGlyph, DuziFanTrace, DuziChromeCentre,
                 SolarisSun, DuziConsoleHalo, DuziBootCentreDuzi, DuziEdgeCentreHover, DuziEdgeDiscHover,
                 DuziChromeSeatHover, DuziDialSeatHover, DuziSeatBloom, HaloAuroraFx, HaloConceptFx, DuziTraceLine,
                 DuziBootLamp, SolarisSunlitFace, SolarisOrbitTrail, VornMarkGlyph, AdobeMarkGlyph>;

// ---------------------------------------------------------------------------------------------
// Modifiers (applied by `apply`)

struct DuziSeatLight {
    double light = 1;
};
struct DuziSignatureCentre {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    Vec2 centre{}; // the hub's centre, which it scales about
};
struct DuziSignaturePlate {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    bool active = false;
};
struct DuziSignatureSeat {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    double radius = 0;
    double angle = 0;
    int layer = 0;
    int index = 0;
    Vec2 anchor{};
    bool plain = false;
    double side = 0; // the square `anchor` is a unit point of
    double reach = 0; // how far the seat's outline reaches from the anchor, in points (0: not known)
};
struct DuziSignatureFanPlate {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    bool active = false;
};
struct DuziSignatureGlyph {
    double t = 0;
    double c = 0;
    DuziSignature kind{};
    double radius = 0;
    double angle = 0;
    int layer = 0;
    int index = 0;
    double unit = 0;
    double reach = 0; // how far the icon reaches from its centre, in points (0: not known)
};
struct DuziGlintBody {
    double t = 0;
    double c = 0;
    bool active = false;
};
struct DuziSonarReveal {
    double t = 0;
    double c = 0;
    bool active = false;
    Vec2 centre{}; // the ring's centre
    double side = 0; // the square the mask covers
};
struct HaloLightWithArcs {
    bool active = false;
    bool shown = false;
    bool leaving = false;
    std::optional<Animation> arrival{};
    std::optional<Animation> departure{};
    std::string identity{}; // where its opacity is kept
};
struct DuziGlassChrome {
    enum class FillKind { tinted, veil };
    Path shape{};
    FillKind fill = FillKind::veil;
    Rgba tint{}; // the colour of a tinted fill
    bool isHovering = false;
    bool isPressed = false;
    double lightBacking = 0;
    bool clear = false;
    bool windowSafe = false;
    bool softensBackdrop = false;
};
struct DuziChromeCentreCutOut {
    bool active = false;
    double side = 0;
    Vec2 centre{};
};
struct ObsidianHubHoverFeel {
    bool lit = false;
    double scale = 1;
    bool isDark = false;
};
struct HaloGlassSquashLayers {
    bool enabled = false;
    bool squeezes = false;
    double intro = 0;
    double outro = 0;
    double angle = 0;
    Vec2 anchor{0.5, 0.5};
    double shift = 0;
    Vec2 size{}; // the content's frame, in which `anchor` is a unit point
};
struct HaloChargeSquashSmooth {
    bool enabled = false;
    bool active = false;
    double angle = 0;
    Vec2 anchor{0.5, 0.5};
    std::string identity{}; // where its `intro` and `outro` are kept
    Vec2 size{}; // the content's frame, in which `anchor` is a unit point
};

using DuziDesignModifier =
    std::variant<DuziSignatureCentre, DuziSignaturePlate, DuziSignatureSeat, DuziSignatureFanPlate, DuziSignatureGlyph,
                 DuziGlintBody, DuziSonarReveal, HaloLightWithArcs, DuziGlassChrome, DuziChromeCentreCutOut,
                 ObsidianHubHoverFeel, HaloGlassSquashLayers, HaloChargeSquashSmooth,
                 DuziSignatureFanSeat, DuziSignatureFanGlyph, DuziSeatLight>;

// ---------------------------------------------------------------------------------------------
// The interface

class DuziDesignPieces {
public:
    virtual ~DuziDesignPieces() = default;

    // A design's paint from one of its tables; never fails.
    virtual DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const = 0;
    // The outline of a shape in `rect` (the ring's centre at the rect's middle). Bad input (non-finite
    // numbers, negative radii) gives an empty path.
    virtual Path path(const DuziDesignShape& shape, Box rect) const = 0;
    // A design view in its own frame; the caller places it.
    virtual DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) = 0;
    // A design modifier over `content`.
    virtual DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                    const DuziDesignFrame& frame) = 0;
};

} // namespace vorn
