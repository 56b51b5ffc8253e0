#include "OrnamentScenes.h"

#include "SceneRegistry.h"

#include "duzi/designs/pieces/DuziConsoleHalo.h"
#include "duzi/designs/pieces/DuziDialSeatHover.h"
#include "duzi/designs/pieces/DuziDialTicks.h"
#include "duzi/designs/pieces/DuziEdgeHovers.h"
#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/designs/pieces/DuziSeatBloom.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/DuziSunkRimLight.h"
#include "duzi/designs/pieces/ObsidianOrbitSweep.h"
#include "duzi/designs/pieces/SolarisMover.h"
#include "duzi/designs/pieces/SolarisOrbitTrail.h"
#include "duzi/designs/pieces/SolarisSun.h"
#include "duzi/designs/pieces/SolarisSunlitFace.h"

#include <cmath>
#include <functional>
#include <optional>
#include <numbers>
#include <string>
#include <vector>

namespace vorn {

namespace {

using std::numbers::pi;
constexpr double kSide = 560;
constexpr Vec2 kCentre{280, 280};
constexpr double kScale = 1.5;
constexpr double kHub = 60;
constexpr double kInner = 82;
constexpr double kOuter = 190;
constexpr int kSeats = 8;

Layer fill(Path path, Fill paint) { return ShapeLayer{std::move(path), std::move(paint), std::nullopt}; }

Layer stroke(Path path, Fill paint, double width)
{
    ShapeLayer shape;
    shape.path = std::move(path);
    Stroke& s = shape.stroke.emplace();
    s.paint = std::move(paint);
    s.width = width;
    return shape;
}

Layer at(Layer layer, AffineTransform transform)
{
    GroupLayer g;
    g.transform = transform;
    g.children.push_back(std::move(layer));
    return g;
}

Layer moved(Layer layer, Vec2 by) { return at(std::move(layer), AffineTransform::translation(by.x, by.y)); }

DuziSlotShape seatShape(int index, int count = kSeats, double inner = kInner, double outer = kOuter)
{
    const double step = 2 * pi / count;
    DuziSlotShape shape;
    shape.kind = DuziSlotShape::Sector{10};
    shape.startAngle = -pi / 2 + (index - 0.5) * step + 0.035;
    shape.endAngle = -pi / 2 + (index + 0.5) * step - 0.035;
    shape.innerRadius = inner;
    shape.outerRadius = outer;
    return shape;
}

const Box kRect{0, 0, kSide, kSide};

Layer backdrop(const DuziPaint& paint)
{
    return fill(Path::rect(kRect), paint.isDark ? Rgba{0.13, 0.14, 0.16, 1} : Rgba{0.8, 0.82, 0.85, 1});
}

// Still parts in one cached raster, as the ring view keys its plate and seats.
Layer still(std::string key, std::vector<Layer> layers)
{
    GroupLayer g;
    g.key = "gallery.still|" + std::move(key);
    g.children = std::move(layers);
    return g;
}

// The plate, seats and hub of a plain ring in the paint's colours.
std::vector<Layer> plainRing(const DuziPaint& paint, bool withSeats = true)
{
    std::vector<Layer> ring;
    ring.push_back(fill(Path::circle(kCentre, kOuter + 10),
                        LinearGradient{{{0, paint.discTop}, {1, paint.discBottom}}, {280, 80}, {280, 480}}));
    if (withSeats)
        for (int i = 0; i < kSeats; ++i) {
            const Path seat = duziSlotShapePath(seatShape(i), kRect);
            ring.push_back(fill(seat, LinearGradient{{{0, paint.faceTop}, {1, paint.faceBottom}}, {280, 90}, {280, 470}}));
            ring.push_back(stroke(seat, paint.hair, 1));
        }
    ring.push_back(fill(Path::circle(kCentre, kHub), paint.hub));
    return ring;
}

DuziDesignFrame frameAt(OrnamentStage& stage, double t, bool isDark)
{
    DuziDesignFrame frame;
    frame.store = &stage.store;
    frame.environment.time = t;
    frame.environment.date = t;
    frame.environment.mediaTime = 1000 + t;
    frame.environment.colourScheme = isDark ? DuziColourScheme::dark : DuziColourScheme::light;
    return frame;
}

LayerTree tree(std::vector<Layer> layers, Vec2 size = {kSide, kSide})
{
    LayerTree out;
    out.size = size;
    out.layers = std::move(layers);
    return out;
}

// Solaris: a sun, three orbits of moons that turn with the clock, the first moon of the middle orbit lit.
LayerTree solarisTree(bool isDark, double t, OrnamentStage& stage, bool lit = true)
{
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::solaris, isDark);
    DuziDesignFrame frame = frameAt(stage, t, isDark);
    const double orbits[] = {105, 155, 205};
    const int moons[] = {4, 6, 8};
    std::vector<Layer> system{backdrop(paint), fill(Path::circle(kCentre, 235), paint.discTop)};
    for (const double r : orbits) system.push_back(stroke(Path::circle(kCentre, r), Rgba{0.5, 0.5, 0.5, 0.35}, 1));
    std::vector<Layer> layers{still(std::string("solaris|") + (isDark ? "dark" : "light"), std::move(system))};

    const DuziDesignDrawing sun = drawSolarisSun(SolarisSun{96, kScale, isDark, true, "#D9923A", "#FFB347"}, frame);
    layers.push_back(moved(sun.layer, {kCentre.x - 48, kCentre.y - 48}));

    const double moonRadius = 15.75 * kScale;
    const Layer moonDisc = [&] {
        GroupLayer disc;
        disc.children.push_back(fill(Path::circle({0, 0}, moonRadius), LinearGradient{{{0, paint.faceTop}, {1, paint.faceBottom}}, {0, -moonRadius}, {0, moonRadius}}));
        disc.children.push_back(stroke(Path::circle({0, 0}, moonRadius - kScale), Rgba{1, 1, 1, isDark ? 0.84 : 0.5}, 2 * kScale));
        disc.key = std::string("gallery.moon|") + (isDark ? "dark" : "light");
        return Layer(std::move(disc));
    }();
    const Rgba amber{1, 0.72, 0.35, 1};
    stage.clock.advance(frame.environment.mediaTime);
    std::optional<Layer> litMoon;
    for (int o = 0; o < 3; ++o) {
        for (int m = 0; m < moons[o]; ++m) {
            const double speed = 0.25 / (o + 1);
            const double base = -pi / 2 + 2 * pi * m / moons[o] + o * 0.3;
            const double orbit = orbits[o];
            SolarisMover mover;
            mover.clock = nullptr; // advanced once above for every moon
            const double display = stage.clock.display();
            mover.position = [=](double) { return Vec2{orbit * std::cos(base + speed * display), orbit * std::sin(base + speed * display)}; };
            mover.content = std::make_shared<const Layer>(moonDisc);
            const bool isLit = lit && o == 1 && m == 0;
            if (isLit) {
                SolarisOrbitTrail trail{orbit, moonRadius, kScale, amber, 0.9, true, "gallery"};
                mover.trail = std::make_shared<const Layer>(drawSolarisOrbitTrail(trail, frame).layer);
                mover.trailSize = {solarisTrailCanvas(trail), solarisTrailCanvas(trail)};
            }
            const DuziDesignDrawing drawn = drawSolarisMover(mover, frame);
            if (isLit) {
                // The lit face over the moon, turned to the sun by itself (its rings stay unturned), where
                // the mover would have turned it as its edge.
                const Vec2 p = mover.position(0);
                SolarisSunlitFace face{moonRadius, kScale, amber, 0.9, true, orbit, 48, std::nullopt, "gallery", solarisFacing(p)};
                GroupLayer both;
                both.children.push_back(moved(drawn.layer, kCentre));
                both.children.push_back(
                    moved(drawSolarisSunlitFace(face, frame).layer, {kCentre.x + p.x - moonRadius, kCentre.y + p.y - moonRadius}));
                litMoon = Layer(std::move(both));
            } else {
                layers.push_back(moved(drawn.layer, kCentre));
            }
        }
    }
    if (litMoon) layers.push_back(std::move(*litMoon)); // its wake over the other moons' tracks
    return tree(std::move(layers));
}

// Original: the pointer moves along the hovered seat's outer rim; a bloom lights the seat.
LayerTree originalTree(bool isDark, double t, OrnamentStage& stage, std::optional<Vec2> pointer = std::nullopt)
{
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::original, isDark);
    const DuziDesignFrame frame = frameAt(stage, t, isDark);
    std::vector<Layer> ring{backdrop(paint)};
    for (Layer& l : plainRing(paint)) ring.push_back(std::move(l));
    std::vector<Layer> layers{still(std::string("original|") + (isDark ? "dark" : "light"), std::move(ring))};
    const DuziSlotShape seat = seatShape(1);
    const double middle = (seat.startAngle + seat.endAngle) / 2;
    DuziSeatBloom bloom;
    bloom.shape = duziSlotShapePath(seat, kRect);
    bloom.isHovered = true;
    bloom.colour = isDark ? Rgba{0.45, 0.62, 1, 1} : Rgba{0.2, 0.45, 1, 1};
    bloom.strength = 0.8;
    bloom.spread = 0.6;
    bloom.radius = 70;
    bloom.centre = {136 * std::cos(middle), 136 * std::sin(middle)};
    bloom.isDark = isDark;
    bloom.scale = kScale;
    bloom.side = kSide;
    bloom.identity = "gallery-seat";
    layers.push_back(drawDuziSeatBloom(bloom, frame).layer);

    const double sweep = seat.startAngle + 0.1 + (seat.endAngle - seat.startAngle - 0.2) * (0.5 + 0.5 * std::sin(t * 2));
    const Vec2 p = pointer ? *pointer : Vec2{(kOuter - 14) * std::cos(sweep), (kOuter - 14) * std::sin(sweep)};
    stage.light->updateRim(DuziPoint{p.x, p.y});
    DuziSunkRimLight rim;
    rim.light = stage.light;
    rim.outline = seat;
    rim.scale = kScale;
    rim.canvas = kSide;
    rim.ink = isDark ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1};
    rim.anchor = {136 * std::cos(middle), 136 * std::sin(middle)};
    layers.push_back(drawDuziSunkRimLight(rim, frame).layer);
    layers.push_back(fill(Path::circle({kCentre.x + p.x, kCentre.y + p.y}, 3), Rgba{1, 0.2, 0.3, 0.9}));
    return tree(std::move(layers));
}

// Obsidian: guide circles round the ring and the sweep from the hovered seat, started at t = 0.
LayerTree obsidianTree(double t, OrnamentStage& stage, const std::string& identity = "gallery")
{
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::obsidian, true);
    const DuziDesignFrame frame = frameAt(stage, t, true);
    std::vector<Layer> ring{backdrop(paint)};
    for (Layer& l : plainRing(paint)) ring.push_back(std::move(l));
    const std::vector<double> guides{kInner - 6, kOuter + 6};
    for (const double r : guides) ring.push_back(stroke(Path::circle(kCentre, r), Rgba{1, 1, 1, 0.12}, 1));
    std::vector<Layer> layers{still("obsidian", std::move(ring))};
    ObsidianOrbitSweep sweep;
    sweep.rings = guides;
    sweep.angle = seatShape(2).startAngle + pi / kSeats;
    sweep.scale = kScale;
    sweep.colour = {0.55, 0.72, 1, 1};
    sweep.glow = sweep.colour;
    sweep.strength = 1;
    sweep.side = kSide;
    sweep.identity = identity;
    layers.push_back(drawObsidianOrbitSweep(sweep, frame).layer);
    return tree(std::move(layers));
}

// Console: the hub's halo, pulsing, lit while `lit`.
LayerTree consoleTree(bool isDark, double t, OrnamentStage& stage, bool lit)
{
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::console, isDark);
    const DuziDesignFrame frame = frameAt(stage, t, isDark);
    std::vector<Layer> ring = plainRing(paint);
    Layer hub = std::move(ring.back());
    ring.pop_back();
    ring.insert(ring.begin(), backdrop(paint));
    std::vector<Layer> layers{still(std::string("console|") + (isDark ? "dark" : "light"), std::move(ring))};
    const double side = 2 * kHub;
    const DuziDesignDrawing halo = drawDuziConsoleHalo(DuziConsoleHalo{side, kScale, Rgba{0.3, 0.85, 1, 1}, lit, "gallery"}, frame);
    layers.push_back(moved(halo.layer, {kCentre.x - side / 2, kCentre.y - side / 2}));
    layers.push_back(std::move(hub));
    return tree(std::move(layers));
}

// Dial: its crown of ticks and a hovered seat's wash.
LayerTree dialTree(bool isDark, double t, OrnamentStage& stage)
{
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::dial, isDark);
    const DuziDesignFrame frame = frameAt(stage, t, isDark);
    std::vector<Layer> ring{backdrop(paint)};
    for (Layer& l : plainRing(paint)) ring.push_back(std::move(l));
    std::vector<Layer> layers{still(std::string("dial|") + (isDark ? "dark" : "light"), std::move(ring))};
    DuziDialTicks ticks;
    ticks.count = 12;
    ticks.outer = kOuter + 10;
    ticks.scale = kScale;
    for (int i = 0; i < 12; ++i) ticks.angles.push_back(i * 30.0);
    ticks.thickness = 1.3;
    ticks.side = kSide;
    GroupLayer crown;
    crown.key = "gallery.crown";
    crown.children.push_back(fill(Path::rect(kRect), paint.ink));
    crown.mask = std::make_shared<const Layer>(drawDuziDialTicks(ticks).layer);
    layers.push_back(std::move(crown));
    const DuziSlotShape seat = seatShape(3);
    DuziDialSeatHover hover;
    hover.shape = duziSlotShapePath(seat, kRect);
    hover.isHovered = true;
    hover.colour = {1, 0.42, 0.12, 1};
    hover.innerRadius = kInner;
    hover.outerRadius = kOuter;
    hover.side = kSide;
    hover.identity = "gallery";
    layers.push_back(drawDuziDialSeatHover(hover, frame).layer);
    return tree(std::move(layers));
}

// Bloom: one seat lit from its middle, one whose bloom stands outside it (it shows only inside).
LayerTree bloomTree(bool isDark)
{
    OrnamentStage stage;
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::chrome, isDark);
    const DuziDesignFrame frame = frameAt(stage, 1, isDark);
    std::vector<Layer> layers{backdrop(paint)};
    for (Layer& l : plainRing(paint)) layers.push_back(std::move(l));
    for (const int index : {1, 5}) {
        const DuziSlotShape seat = seatShape(index);
        const double middle = (seat.startAngle + seat.endAngle) / 2;
        const double reach = index == 1 ? 136 : 215; // the second bloom's middle lies beyond the seat
        DuziSeatBloom bloom;
        bloom.shape = duziSlotShapePath(seat, kRect);
        bloom.isHovered = true;
        bloom.colour = index == 1 ? Rgba{0.45, 0.62, 1, 1} : Rgba{1, 0.45, 0.6, 1};
        bloom.strength = 0.85;
        bloom.spread = 0.6;
        bloom.radius = 75;
        bloom.centre = {reach * std::cos(middle), reach * std::sin(middle)};
        bloom.isDark = isDark;
        bloom.scale = kScale;
        bloom.side = kSide;
        layers.push_back(drawDuziSeatBloom(bloom, frame).layer);
    }
    return tree(std::move(layers));
}

// Edge hovers: the hub's disc and the discs of a sector seat and of a long capsule seat.
LayerTree edgeHoverTree(double t, OrnamentStage& stage)
{
    const DuziPaint paint = duziDesignPaint(DuziThemeKind::solaris, true);
    const DuziDesignFrame frame = frameAt(stage, t, true);
    std::vector<Layer> layers{backdrop(paint)};
    for (Layer& l : plainRing(paint)) layers.push_back(std::move(l));
    layers.push_back(moved(drawDuziEdgeCentreHover({true, kScale, 2 * kHub, "hub"}, frame).layer, {kCentre.x - kHub, kCentre.y - kHub}));
    DuziSlotShape lozenge = seatShape(2);
    lozenge.kind = DuziSlotShape::Lozenge{0, 34.0};
    layers.push_back(fill(duziSlotShapePath(lozenge, kRect), Rgba{0.3, 0.3, 0.34, 1}));
    layers.push_back(drawDuziEdgeDiscHover({duziSlotShapePath(lozenge, kRect), true, kScale, "seat"}, frame).layer);
    DuziSlotShape capsule = seatShape(5);
    capsule.kind = DuziSlotShape::Capsule{};
    capsule.innerRadius = 150;
    capsule.outerRadius = 185;
    const Path capsulePath = duziSlotShapePath(capsule, kRect);
    layers.push_back(fill(capsulePath, Rgba{0.3, 0.3, 0.34, 1}));
    layers.push_back(drawDuziEdgeDiscHover({capsulePath, true, kScale, "capsule"}, frame).layer);
    return tree(std::move(layers));
}

// Tiles side by side, each a scene scaled by `zoom` and cut to `tile` points about `focus`.
LayerTree strip(const std::vector<LayerTree>& tiles, double tile, double zoom, Vec2 focus)
{
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        GroupLayer placed;
        placed.transform = AffineTransform::translation(-focus.x, -focus.y)
                               .then(AffineTransform::scaling(zoom))
                               .then(AffineTransform::translation(tile / 2, tile / 2));
        placed.children = tiles[i].layers;
        GroupLayer clipped;
        clipped.clip = Path::rect({0, 0, tile, tile});
        clipped.transform = AffineTransform::translation(i * (tile + 6), 0);
        clipped.children.push_back(std::move(placed));
        layers.push_back(std::move(clipped));
    }
    return tree(std::move(layers), {tiles.size() * (tile + 6) - 6, tile});
}

// A scene drawn through a run of frames up to `t`, so fades and sweeps stand where they would.
LayerTree played(const std::function<LayerTree(double, OrnamentStage&)>& scene, double t)
{
    OrnamentStage stage;
    for (double at = 0; at < t; at += 0.095) scene(at, stage); // steps the orbit clock still counts
    return scene(t, stage);
}

} // namespace

LayerTree ornamentRingTree(DuziThemeKind design, bool isDark, double t, OrnamentStage& stage)
{
    switch (design) {
    case DuziThemeKind::solaris: return solarisTree(isDark, t, stage);
    case DuziThemeKind::original: return originalTree(isDark, t, stage);
    case DuziThemeKind::obsidian: {
        // A new sweep every two seconds keeps it growing.
        const int round = static_cast<int>(std::floor(t / 2));
        return obsidianTree(t, stage, "round-" + std::to_string(round));
    }
    case DuziThemeKind::console: return consoleTree(isDark, t, stage, std::fmod(t, 6) >= 4);
    case DuziThemeKind::dial: return dialTree(isDark, t, stage);
    default: return tree({});
    }
}

void addOrnamentScenes(SceneRegistry& registry)
{
    for (const bool dark : {false, true}) {
        const std::string mode = dark ? "dark" : "light";
        registry.add({"solaris-" + mode, "a solaris ring: three orbits of moons round a breathing sun, one moon lit, " + mode, 2, 1,
                      [dark](double t) { return played([dark](double at, OrnamentStage& s) { return solarisTree(dark, at, s); }, t); }});
        registry.add({"dial-" + mode, "the dial's crown of ticks and a hovered seat's wash, " + mode, 2, 1,
                      [dark](double t) { return played([dark](double at, OrnamentStage& s) { return dialTree(dark, at, s); }, t); }});
        registry.add({"bloom-" + mode, "seat blooms: one from the seat's middle, one from outside it, " + mode, 2, 1,
                      [dark](double) { return bloomTree(dark); }});
    }
    registry.add({"solaris-orbit", "a lit moon at four points of its orbit, its face and wake turned to the sun", 2, 1, [](double) {
                      std::vector<LayerTree> tiles;
                      for (const double t : {0.6, 4.0, 8.0, 12.0})
                          tiles.push_back(played([](double at, OrnamentStage& s) { return solarisTree(true, at, s); }, t));
                      return strip(tiles, 300, 0.62, kCentre);
                  }});
    registry.add({"original-rim-light", "the rim light of a hovered seat with the pointer at three rim points", 2, 1, [](double) {
                      std::vector<LayerTree> tiles;
                      const DuziSlotShape seat = seatShape(1);
                      for (const double k : {0.15, 0.5, 0.85}) {
                          const double a = seat.startAngle + (seat.endAngle - seat.startAngle) * k;
                          const double r = k == 0.5 ? kInner + 12 : kOuter - 6;
                          const Vec2 p{r * std::cos(a), r * std::sin(a)};
                          tiles.push_back(played([p](double at, OrnamentStage& s) { return originalTree(true, at, s, p); }, 1));
                      }
                      const double middle = (seat.startAngle + seat.endAngle) / 2;
                      return strip(tiles, 300, 1.1, {kCentre.x + 136 * std::cos(middle), kCentre.y + 136 * std::sin(middle)});
                  }});
    registry.add({"obsidian-sweep", "the obsidian sweep growing round the guide circles", 2, 1, [](double) {
                      std::vector<LayerTree> tiles;
                      for (const double t : {0.15, 0.45, 0.8, 1.2, 2.0})
                          tiles.push_back(played([](double at, OrnamentStage& s) { return obsidianTree(at, s); }, t));
                      return strip(tiles, 260, 0.46, kCentre);
                  }});
    registry.add({"console-halo", "the console halo over one pulse, then lit", 2, 1, [](double) {
                      std::vector<LayerTree> tiles;
                      for (const double t : {0.0, 0.8, 1.45, 2.2, 3.2, 4.4})
                          tiles.push_back(played([](double at, OrnamentStage& s) { return consoleTree(true, at, s, false); }, t));
                      tiles.push_back(played([](double at, OrnamentStage& s) { return consoleTree(true, at, s, at > 0.2); }, 1.5));
                      return strip(tiles, 240, 1, kCentre);
                  }});
    registry.add({"edge-hover", "the edge hovers: the hub's disc, a round seat's and a long seat's", 2, 1,
                  [](double t) { return played(edgeHoverTree, t); }});
}

} // namespace vorn
