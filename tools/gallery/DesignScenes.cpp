/*
 * Builds the gallery's still pictures of the designs, the bezel texture and the seat outlines, and
 * registers them by name. Each tree function sets a fixed size in points, lays down a backdrop as
 * the first layer and adds the drawn pieces on top of it. The registry receives closures rather
 * than finished trees, so a tree is built when its scene's closure is called. Those closures
 * ignore the time they are given, which makes a scene the same at whatever moment it is asked for.
 */
#include "DesignScenes.h"

#include "SceneRegistry.h"

#include "duzi/designs/pieces/DuziChromeTexture.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/DuziThemeCover.h"

#include <numbers>
#include <string>

namespace vorn {

namespace {

constexpr double kPi = std::numbers::pi;

ShapeLayer filled(Path path, Fill fill) { return ShapeLayer{std::move(path), std::move(fill), std::nullopt}; }

// The card is 200 by 120 in a 220 by 140 picture, so moving it by (10, 10) leaves an even margin
// of 10 points round it.
LayerTree coverTree(DuziThemeKind design, bool isDark)
{
    LayerTree tree;
    tree.size = {220, 140};
    tree.layers.push_back(filled(Path::rect({0, 0, 220, 140}), Rgba{0.5, 0.5, 0.52, 1}));
    GroupLayer card;
    card.transform = AffineTransform::translation(10, 10);
    card.children.push_back(DuziThemeCover(design, isDark, 8).layer({200, 120}));
    tree.layers.push_back(std::move(card));
    return tree;
}

LayerTree chromeTextureTree()
{
    LayerTree tree;
    tree.size = {340, 340};
    tree.layers.push_back(filled(Path::rect({0, 0, 340, 340}), Rgba{0.3, 0.32, 0.36, 1}));
    tree.layers.push_back(ImageLayer{sharedChromeTexture(), kChromeTextureContentId, Box{10, 10, 320, 320}, true});
    return tree;
}

// Each kind of seat outline around one ring, and a centre-following sector, in the face colours.
LayerTree seatShapesTree()
{
    LayerTree tree;
    tree.size = {640, 340};
    tree.layers.push_back(filled(Path::rect({0, 0, 640, 340}), Rgba{0.1, 0.1, 0.12, 1}));
    // The two boxes overlap by 10 points, but the rings don't meet: with centres at x = 170 and x
    // = 480 and a radius of 150, the left one ends at 320 and the right one starts at 330.
    const Box left{10, 10, 320, 320};
    const Box right{320, 10, 320, 320};
    // One entry for each of the eight seats in the loop below. The four colours repeat, so seats 0
    // and 4 share one.
    const DuziSlotShape::Kind kinds[] = {DuziSlotShape::Sector{6}, DuziSlotShape::Teardrop{60},
                                         DuziSlotShape::Lozenge{0, std::nullopt}, DuziSlotShape::Capsule{},
                                         DuziSlotShape::Sector{0}, DuziSlotShape::Teardrop{70},
                                         DuziSlotShape::Lozenge{1, 12.0}, DuziSlotShape::Capsule{}};
    const Rgba colours[] = {{0.95, 0.95, 0.97, 1}, {1, 0.71, 0.27, 1}, {0.5, 0.75, 1, 1}, {1, 0.18, 0.33, 1}};
    for (int k = 0; k < 8; ++k) {
        DuziSlotShape seat;
        seat.kind = kinds[k];
        // Seat 0 is centred on -pi/2, the top of the ring, and each seat has an eighth of the
        // turn. Taking 0.03 radians off both ends leaves 0.06 between neighbours, about 9 points
        // at the outer radius of 150.
        seat.startAngle = k * kPi / 4 - kPi / 2 - kPi / 8 + 0.03;
        seat.endAngle = k * kPi / 4 - kPi / 2 + kPi / 8 - 0.03;
        seat.innerRadius = 80;
        seat.outerRadius = 150;
        tree.layers.push_back(ShapeLayer{duziSlotShapePath(seat, left), Fill(colours[k % 4]),
                                         Stroke{Rgba{0, 0, 0, 0.5}, 1}});
    }
    tree.layers.push_back(filled(Path::circle(right.centre(), 150), Rgba{0.2, 0.2, 0.23, 1}));
    for (int k = 0; k < 8; ++k) {
        DuziSlotShape seat;
        seat.kind = DuziSlotShape::Sector{5};
        // Here the angles of neighbouring seats meet exactly, with no trim as on the left; the
        // seat is given a hairline of 2 instead.
        seat.startAngle = k * kPi / 4 - kPi / 2 - kPi / 8;
        seat.endAngle = k * kPi / 4 - kPi / 2 + kPi / 8;
        seat.innerRadius = 60;
        seat.outerRadius = 145;
        seat.followsCentre = true;
        seat.centreRadius = 66;
        seat.hairline = 2;
        tree.layers.push_back(ShapeLayer{duziSlotShapePath(seat, right), Fill(Rgba{0.85, 0.86, 0.9, 1}), std::nullopt});
    }
    return tree;
}

} // namespace

LayerTree designRingTree(DuziThemeKind design, bool isDark)
{
    LayerTree tree;
    tree.size = {560, 560};
    tree.layers.push_back(filled(Path::rect({0, 0, 560, 560}), isDark ? Rgba{0.11, 0.11, 0.13, 1} : Rgba{0.86, 0.87, 0.9, 1}));
    // The ring is 520 wide in a 560 picture, hence the move by 20. Its key carries both design and
    // mode, because two rings that look different must not share a cached raster.
    GroupLayer ring = DuziThemeCover(design, isDark, 8).ring(520);
    ring.transform = AffineTransform::translation(20, 20);
    // Nothing in it moves: one cached raster, composited each frame.
    ring.key = "design-ring-" + std::string(duziCaseName(design)) + (isDark ? "-dark" : "-light");
    tree.layers.push_back(std::move(ring));
    return tree;
}

// Adds four scenes for each design name, a ring and a cover in both modes, then the two single
// ones. The lookup is dereferenced unchecked, which relies on every listed name mapping back to
// its case. The closures copy `design` and `dark`, since they outlive the loop.
void addDesignScenes(SceneRegistry& registry)
{
    for (const std::string_view name : DuziCaseNames<DuziThemeKind>::names) {
        const DuziThemeKind design = *duziCaseNamed<DuziThemeKind>(name);
        for (const bool dark : {false, true}) {
            const std::string mode = dark ? "dark" : "light";
            registry.add({"design-" + std::string(name) + "-" + mode,
                          "the " + std::string(name) + " design as a 520-point ring, " + mode, 2, 1,
                          [design, dark](double) { return designRingTree(design, dark); }});
            registry.add({"cover-" + std::string(name) + "-" + mode, "the " + std::string(name) + " cover card, " + mode,
                          2, 1, [design, dark](double) { return coverTree(design, dark); }});
        }
    }
    registry.add({"chrome-texture", "the chrome bezel texture", 2, 1, [](double) { return chromeTextureTree(); }});
    registry.add({"seat-shapes", "every seat outline and a centre-following sector", 2, 1,
                  [](double) { return seatShapesTree(); }});
}

} // namespace vorn
