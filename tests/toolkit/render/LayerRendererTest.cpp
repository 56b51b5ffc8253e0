#include "RenderProbes.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/PixelBufferImage.h"
#include "toolkit/layer/CacheRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

using namespace vorn;
using probes::at;
using probes::near;

namespace {

constexpr double pi = std::numbers::pi;
const Rgba red{1, 0, 0, 1};
const Rgba green{0, 1, 0, 1};
const Rgba blue{0, 0, 1, 1};
const Rgba white{1, 1, 1, 1};

LayerTree rendererTree(double w, double h, std::vector<Layer> layers)
{
    LayerTree tree;
    tree.size = {w, h};
    tree.layers = std::move(layers);
    return tree;
}

ShapeLayer rendererFilled(Path path, Fill fill)
{
    return ShapeLayer{std::move(path), std::move(fill), std::nullopt};
}

::testing::AssertionResult colourIs(const QImage& image, int x, int y, Rgba expected, double tolerance = 0.03)
{
    const Rgba actual = at(image, x, y);
    if (near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is (" << actual.red << ", " << actual.green
                                         << ", " << actual.blue << ", " << actual.alpha << "), expected ("
                                         << expected.red << ", " << expected.green << ", " << expected.blue << ", "
                                         << expected.alpha << ")";
}

// The mask one group deeper, under a clip that holds everything: the group draws its children straight
// into the mask's coverage as a plain one does, but is no plain group, so the mask is drawn, never cut
// from a kept picture.
Layer drawnAsCoverage(Layer mask)
{
    GroupLayer holder;
    holder.clip = Path::rect({-1000, -1000, 2000, 2000});
    holder.children.push_back(std::move(mask));
    return Layer(std::move(holder));
}

double alphaSum(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.pixelColor(x, y).alphaF();
    return sum;
}

} // namespace

TEST(LayerRenderer, LinearAndRadialGradientsEndInTheirStopColours)
{
    LayerRenderer renderer;
    const LayerTree tree = rendererTree(
        200, 100,
        {rendererFilled(Path::rect({0, 0, 100, 20}), LinearGradient{evenStops({red, blue}), {0, 0}, {100, 0}}),
         rendererFilled(Path::rect({100, 0, 100, 100}), RadialGradient{evenStops({green, blue}), {150, 50}, 0, 40})});
    const QImage image = renderer.renderImage(tree, 1);
    EXPECT_TRUE(colourIs(image, 0, 10, red, 0.02));
    EXPECT_TRUE(colourIs(image, 99, 10, blue, 0.02));
    EXPECT_TRUE(colourIs(image, 50, 10, {0.5, 0, 0.5, 1}, 0.03));
    EXPECT_TRUE(colourIs(image, 150, 50, green, 0.03));
    EXPECT_TRUE(colourIs(image, 195, 95, blue)); // beyond the end radius the last colour holds
}

TEST(LayerRenderer, AngularGradientStartsAtPlusXAndTurnsClockwise)
{
    // Red at the start angle turning to blue over a full turn. Probes at radius 40 about (50, 50).
    LayerRenderer renderer;
    auto probe = [&](double startAngle, double angle) {
        const LayerTree tree = rendererTree(100, 100,
                                      {rendererFilled(Path::rect({0, 0, 100, 100}),
                                              AngularGradient{evenStops({red, blue}), {50, 50}, startAngle,
                                                              startAngle + 2 * pi})});
        const QImage image = renderer.renderImage(tree, 1);
        return at(image, int(std::lround(50 + 40 * std::cos(angle))), int(std::lround(50 + 40 * std::sin(angle))));
    };
    // Just clockwise of +x (below the axis on screen): nearly the start colour.
    EXPECT_GT(probe(0, 0.1).red, 0.9);
    // Straight down is a quarter turn clockwise: a quarter of the way to blue.
    const Rgba down = probe(0, pi / 2);
    EXPECT_NEAR(down.blue, 0.25, 0.05);
    EXPECT_NEAR(down.red, 0.75, 0.05);
    // Just counter-clockwise of +x (above it) is the end of the turn: nearly blue.
    EXPECT_GT(probe(0, -0.1).blue, 0.9);
    // Starting at the top (−π/2): the start colour is just clockwise of twelve o'clock.
    EXPECT_GT(probe(-pi / 2, -pi / 2 + 0.1).red, 0.9);
    EXPECT_NEAR(probe(-pi / 2, 0).blue, 0.25, 0.05);
}

TEST(LayerRenderer, PartialAngularGradientFillsItsGapWithTheEndColours)
{
    // Red to blue over the right half (−π/2 … π/2); the left half is the gap.
    LayerRenderer renderer;
    const QImage image = renderer.renderImage(
        rendererTree(100, 100, {rendererFilled(Path::rect({0, 0, 100, 100}),
                                 AngularGradient{evenStops({red, blue}), {50, 50}, -pi / 2, pi / 2})}),
        1);
    EXPECT_GT(at(image, 60, 85).blue, 0.9); // just past the end, below: last colour
    EXPECT_GT(at(image, 40, 15).red, 0.9);  // just before the start, above: first colour
}

TEST(LayerRenderer, PlusLighterAddsColours)
{
    LayerRenderer renderer;
    GroupLayer light;
    light.blendMode = BlendMode::plusLighter;
    light.children.push_back(rendererFilled(Path::rect({0, 0, 20, 20}), Rgba{0.25, 0.5, 0, 1}));
    const QImage image =
        renderer.renderImage(rendererTree(20, 20, {rendererFilled(Path::rect({0, 0, 20, 20}), Rgba{0.5, 0, 0.2, 1}), light}), 1);
    EXPECT_TRUE(colourIs(image, 10, 10, {0.75, 0.5, 0.2, 1}, 0.01));

    // Adding clamps at white.
    GroupLayer bright = light;
    bright.children[0] = rendererFilled(Path::rect({0, 0, 20, 20}), Rgba{0.8, 0.8, 0.8, 1});
    const QImage clamped =
        renderer.renderImage(rendererTree(20, 20, {rendererFilled(Path::rect({0, 0, 20, 20}), Rgba{0.5, 0.5, 0.5, 1}), bright}), 1);
    EXPECT_TRUE(colourIs(clamped, 10, 10, white, 0.01));
}

// An additive layer faded by its group's opacity (or a plain parent's) adds its faded colour, however it
// is drawn: offscreen, from a kept picture, moved by part of a pixel, at a device scale.
TEST(LayerRenderer, FadedPlusLighterAddsItsFadedColour)
{
    struct Case {
        const char* name;
        bool keyed;
        double shift;       // points the light moves, so a kept picture is filtered
        double scale;
        bool fadedByParent; // the fade is a plain parent's instead of the light's own
    };
    const Case cases[] = {
        {"offscreen", false, 0, 1, false},  {"kept", true, 0, 1, false},         {"kept, moved", true, 0.5, 1, false},
        {"offscreen at 2", false, 0, 2, false}, {"kept at 2", true, 0.25, 2, false}, {"kept, faded by its parent", true, 0, 1, true},
    };
    for (const Case& c : cases) {
        LayerRenderer renderer;
        GroupLayer light;
        light.blendMode = BlendMode::plusLighter;
        light.transform = AffineTransform::translation(c.shift, 0);
        if (c.keyed)
            light.key = "light";
        light.children.push_back(rendererFilled(Path::rect({0, 0, 40, 40}), Rgba{0.2, 0.4, 0.6, 1}));
        Layer top = light;
        if (c.fadedByParent) {
            GroupLayer parent;
            parent.opacity = 0.5;
            parent.children.push_back(light);
            top = parent;
        } else {
            std::get<GroupLayer>(top.node).opacity = 0.5;
        }
        // Twice: a kept picture is made on the first frame and reused on the second.
        for (int frame = 0; frame < 2; ++frame) {
            const QImage image =
                renderer.renderImage(rendererTree(40, 40, {rendererFilled(Path::rect({0, 0, 40, 40}), Rgba{0.4, 0.2, 0, 1}), top}), c.scale);
            EXPECT_TRUE(colourIs(image, int(20 * c.scale), int(20 * c.scale), {0.5, 0.4, 0.3, 1}, 0.01)) << c.name << " frame " << frame;
        }
    }
}

TEST(LayerRenderer, BlurSpreadsAndKeepsTheColour)
{
    LayerRenderer renderer;
    GroupLayer glow;
    glow.blurRadius = 4;
    glow.children.push_back(rendererFilled(Path::rect({45, 45, 10, 10}), white));
    const QImage sharp = renderer.renderImage(rendererTree(100, 100, {glow.children[0]}), 1);
    const QImage blurred = renderer.renderImage(rendererTree(100, 100, {glow}), 1);
    EXPECT_EQ(at(sharp, 50, 61).alpha, 0);
    EXPECT_GT(at(blurred, 50, 61).alpha, 0.02); // 6 px beyond the edge
    EXPECT_LT(at(blurred, 50, 50).alpha, 0.95); // the centre has given some away
    EXPECT_NEAR(alphaSum(blurred), alphaSum(sharp), alphaSum(sharp) * 0.03);
    // Still white where it shows.
    const Rgba edge = at(blurred, 50, 58);
    EXPECT_GT(edge.red, 0.95);
    EXPECT_GT(edge.blue, 0.95);

    // A wide blur (worked at half resolution) spreads further and keeps the colour too.
    glow.blurRadius = 12;
    const QImage wide = renderer.renderImage(rendererTree(100, 100, {glow}), 1);
    EXPECT_GT(at(wide, 50, 75).alpha, 0.01);
    EXPECT_LT(at(wide, 50, 50).alpha, at(blurred, 50, 50).alpha);
    EXPECT_NEAR(alphaSum(wide), alphaSum(sharp), alphaSum(sharp) * 0.03);
    EXPECT_GT(at(wide, 50, 60).blue, 0.95);
}

TEST(LayerRenderer, SoftGroupsOnADenseDisplayKeepTheirLightAndReachAtFewerPixels)
{
    // At two pixels per point a blurred group is worked at one: the light it spreads and how far must
    // not change with that, for a small and a wide blur.
    for (const double blur : {2.0, 4.0, 12.0}) {
        SCOPED_TRACE(blur);
        LayerRenderer renderer;
        GroupLayer glow;
        glow.blurRadius = blur;
        glow.children.push_back(rendererFilled(Path::rect({45, 45, 10, 10}), white));
        const QImage sharp = renderer.renderImage(rendererTree(100, 100, {glow.children[0]}), 2);
        const QImage blurred = renderer.renderImage(rendererTree(100, 100, {glow}), 2);
        EXPECT_NEAR(alphaSum(blurred), alphaSum(sharp), alphaSum(sharp) * 0.03);
        EXPECT_GT(at(blurred, 100, 100 + static_cast<int>(2 * (5 + blur))).alpha, 0.01) << "a blur's width beyond the edge";
        EXPECT_GT(at(blurred, 100, 100 + static_cast<int>(2 * (5 + blur))).blue, 0.9);
    }
}

TEST(LayerRenderer, ClipsAndMasksCut)
{
    LayerRenderer renderer;
    GroupLayer clipped;
    clipped.clip = Path::circle({50, 50}, 20);
    clipped.children.push_back(rendererFilled(Path::rect({0, 0, 100, 100}), red));
    GroupLayer masked;
    masked.mask = std::make_shared<const Layer>(rendererFilled(Path::rect({0, 0, 50, 100}), Rgba{0, 0, 0, 1}));
    masked.children.push_back(rendererFilled(Path::rect({0, 0, 100, 100}), blue));
    const QImage clip = renderer.renderImage(rendererTree(100, 100, {clipped}), 1);
    EXPECT_TRUE(colourIs(clip, 50, 50, red));
    EXPECT_EQ(at(clip, 50, 25).alpha, 0);
    EXPECT_EQ(at(clip, 5, 5).alpha, 0);
    const QImage mask = renderer.renderImage(rendererTree(100, 100, {masked}), 1);
    EXPECT_TRUE(colourIs(mask, 25, 50, blue));
    EXPECT_EQ(at(mask, 75, 50).alpha, 0);

    // A half-transparent mask halves the opacity.
    masked.mask = std::make_shared<const Layer>(rendererFilled(Path::rect({0, 0, 100, 100}), Rgba{0, 0, 0, 0.5}));
    EXPECT_NEAR(at(renderer.renderImage(rendererTree(100, 100, {masked}), 1), 75, 50).alpha, 0.5, 0.01);
}

// A mask that is one keyed group, only moved, cuts straight from its kept raster; the frame is the one
// drawing that mask into a coverage image gives (the same mask one plain group deeper takes that way),
// moved by whole and by part points (rounded either way), on plain and dense displays, for a keyed
// masked group and a plain one.
TEST(LayerRenderer, AKeptMaskCutsAsItsDrawnCoverageDoes)
{
    const std::pair<const char*, AffineTransform> placements[] = {
        {"in place", AffineTransform{}},
        {"moved by whole points", AffineTransform::translation(7, -5)},
        {"moved by part of a point", AffineTransform::translation(6.3, 4.55)},
        {"moved by a half point back", AffineTransform::translation(-3.25, -4.75)},
        {"partly outside", AffineTransform::translation(-30, 18)},
        {"scaled", AffineTransform::scaling(0.9)},
    };
    const ShapeLayer backdrop = rendererFilled(Path::rect({0, 0, 100, 80}), Rgba{0.1, 0.2, 0.3, 0.7});
    for (const auto& [where, transform] : placements)
        for (const double scale : {1.0, 2.0})
            for (const bool keyedGroup : {true, false}) {
                SCOPED_TRACE(std::string(where) + (keyedGroup ? ", keyed" : ", plain") + " at " + std::to_string(scale));
                GroupLayer shape;
                shape.key = "mask";
                shape.transform = transform;
                shape.children.push_back(rendererFilled(Path::circle({45, 40}, 26), RadialGradient{evenStops({white, Rgba{1, 1, 1, 0}}), {45, 40}, 10, 26}));
                GroupLayer content;
                content.key = "content";
                content.children.push_back(rendererFilled(Path::rect({10, 10, 70, 55}), LinearGradient{evenStops({red, blue}), {10, 0}, {80, 0}}));
                const auto masked = [&](Layer mask) {
                    GroupLayer group;
                    if (keyedGroup)
                        group.key = "masked";
                    group.mask = std::make_shared<const Layer>(std::move(mask));
                    group.children.push_back(content);
                    return rendererTree(100, 80, {backdrop, group});
                };
                GroupLayer deeper;
                deeper.children.push_back(shape);
                LayerRenderer direct, nested, drawn;
                const QImage frame = direct.renderImage(masked(shape), scale);
                EXPECT_EQ(frame, nested.renderImage(masked(deeper), scale));
                EXPECT_EQ(frame, drawn.renderImage(masked(drawnAsCoverage(shape)), scale));
            }
}

// A mask that is a plain group of one kept picture and layers that leave every pixel as it was (clear
// areas holding its size, empty groups, clear strokes, groups of no opacity) cuts as the kept picture
// placed by the group; the frame is the one drawing the mask into a coverage image gives. A sibling that
// draws anything, a second kept picture, a faded or blending group or a stretched picture draw their
// coverage as before, and so give the same frame too.
TEST(LayerRenderer, AKeptMaskAmongClearLayersCutsAsItsDrawnCoverageDoes)
{
    GroupLayer light;
    light.key = "light";
    light.children.push_back(rendererFilled(Path::circle({0, 0}, 24), RadialGradient{evenStops({white, Rgba{1, 1, 1, 0}}), {0, 0}, 4, 24}));
    const auto movedLight = [&](AffineTransform transform) {
        GroupLayer moved = light;
        moved.transform = transform;
        return Layer(moved);
    };
    const Layer clearArea = rendererFilled(Path::rect({-20, -20, 140, 120}), Rgba{0, 0, 0, 0});
    const Layer clearStroke = ShapeLayer{Path::circle({50, 40}, 30), std::nullopt, Stroke{Rgba{1, 0, 0, 0}, 6}};
    GroupLayer unseen; // draws red, at no opacity
    unseen.opacity = 0;
    unseen.children.push_back(rendererFilled(Path::rect({0, 0, 60, 60}), red));
    GroupLayer clearInside; // a plain group of clear layers
    clearInside.transform = AffineTransform::scaling(1.7);
    clearInside.children = {clearArea, Layer(GroupLayer{})};
    GroupLayer erasing = clearInside; // clear itself, but erases beneath it
    erasing.blendMode = BlendMode::destinationIn;
    const Layer faint = rendererFilled(Path::rect({30, 10, 20, 50}), Rgba{0, 0, 0, 0.3});

    struct Case {
        const char* name;
        std::vector<Layer> children;
        AffineTransform transform = {};
        double opacity = 1;
    };
    const Case cases[] = {
        {"alone", {movedLight(AffineTransform::translation(45, 40))}},
        {"with a clear area", {movedLight(AffineTransform::translation(45, 40)), clearArea}},
        {"after clear layers",
         {clearArea, Layer(GroupLayer{}), clearStroke, Layer(unseen), Layer(clearInside), movedLight(AffineTransform::translation(52, 33))}},
        {"moved by part of a point", {movedLight(AffineTransform::translation(45.3, 39.55)), clearArea}},
        {"the group moved", {movedLight(AffineTransform::translation(40, 30)), clearArea}, AffineTransform::translation(6.25, 8.5)},
        {"partly outside", {clearArea, movedLight(AffineTransform::translation(-8, 70))}},
        {"with a drawn sibling", {movedLight(AffineTransform::translation(45, 40)), clearArea, faint}},
        {"with an erasing sibling", {movedLight(AffineTransform::translation(45, 40)), Layer(erasing)}},
        {"with a second picture", {movedLight(AffineTransform::translation(30, 40)), movedLight(AffineTransform::translation(60, 40))}},
        {"faded", {movedLight(AffineTransform::translation(45, 40)), clearArea}, {}, 0.5},
        {"stretched", {movedLight(AffineTransform::translation(45, 40)), clearArea}, AffineTransform::scaling(1.25)},
    };
    const ShapeLayer backdrop = rendererFilled(Path::rect({0, 0, 100, 80}), Rgba{0.1, 0.2, 0.3, 0.7});
    GroupLayer content;
    content.key = "content";
    content.children.push_back(rendererFilled(Path::rect({5, 5, 90, 70}), LinearGradient{evenStops({red, blue}), {5, 0}, {95, 0}}));
    for (const Case& c : cases)
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            GroupLayer mask;
            mask.children = c.children;
            mask.transform = c.transform;
            mask.opacity = c.opacity;
            const auto masked = [&](Layer maskLayer) {
                GroupLayer group;
                group.mask = std::make_shared<const Layer>(std::move(maskLayer));
                group.children.push_back(content);
                return rendererTree(100, 80, {backdrop, group});
            };
            LayerRenderer cut, drawn;
            const QImage frame = cut.renderImage(masked(mask), scale);
            EXPECT_EQ(frame, drawn.renderImage(masked(drawnAsCoverage(mask)), scale));
            // Drawn again from the kept pictures, the same.
            EXPECT_EQ(frame, cut.renderImage(masked(mask), scale));
        }
}

TEST(LayerRenderer, GroupOpacityAppliesOnceOverOverlappingChildren)
{
    LayerRenderer renderer;
    GroupLayer group;
    group.opacity = 0.5;
    group.children.push_back(rendererFilled(Path::rect({0, 0, 60, 20}), red));
    group.children.push_back(rendererFilled(Path::rect({40, 0, 60, 20}), red));
    const QImage image = renderer.renderImage(rendererTree(100, 20, {group}), 1);
    const double alone = at(image, 10, 10).alpha;
    const double overlap = at(image, 50, 10).alpha;
    EXPECT_NEAR(alone, 0.5, 0.01);
    EXPECT_NEAR(overlap, alone, 0.01);
}

// A group's opacity fades what lies inside it once, however deep: one paint inside plain groups is faded
// directly, overlapping paints inside a plain group are still faded together.
TEST(LayerRenderer, GroupOpacityOverNestedGroupsAppliesOnce)
{
    const auto wrapped = [](std::vector<Layer> children, double opacity) {
        GroupLayer inner;
        inner.transform = AffineTransform::translation(5, 0);
        inner.children = std::move(children);
        GroupLayer outer;
        outer.opacity = opacity;
        outer.children.push_back(inner);
        return outer;
    };
    LayerRenderer renderer;
    const QImage one = renderer.renderImage(rendererTree(100, 20, {wrapped({rendererFilled(Path::rect({0, 0, 60, 20}), red)}, 0.5)}), 1);
    EXPECT_TRUE(colourIs(one, 15, 10, {1, 0, 0, 0.5}, 0.01));
    EXPECT_EQ(at(one, 2, 10).alpha, 0);
    const QImage two = renderer.renderImage(
        rendererTree(100, 20, {wrapped({rendererFilled(Path::rect({0, 0, 60, 20}), red), rendererFilled(Path::rect({40, 0, 50, 20}), red)}, 0.5)}), 1);
    EXPECT_NEAR(at(two, 55, 10).alpha, at(two, 15, 10).alpha, 0.01);
    EXPECT_NEAR(at(two, 55, 10).alpha, 0.5, 0.01);
}

// A group too faint to change a pixel (under half of Qt's 256th steps of opacity, the fading of parents
// drawn straight into the target included) is not drawn at all, nor its rasters made; one just above
// that is. Inside a parent drawn offscreen it is drawn: the parent fades the finished pixels.
TEST(LayerRenderer, GroupsTooFaintToShowAreSkipped)
{
    struct Case {
        double parent, group;
        bool offscreenParent, drawn;
    };
    const Case cases[] = {
        {1, 0.001, false, false}, {0.5, 0.003, false, false}, {1, 0.003, false, true},
        {0.0015, 1, true, false}, {0.5, 0.003, true, true},
    };
    for (const Case& c : cases) {
        GroupLayer seat;
        seat.key = "faint";
        seat.opacity = c.group;
        seat.children.push_back(rendererFilled(Path::circle({20, 10}, 8), white));
        GroupLayer parent;
        parent.opacity = c.parent;
        parent.children.push_back(seat);
        if (c.offscreenParent) // two children faded together
            parent.children.push_back(rendererFilled(Path::rect({60, 0, 4, 4}), red));
        LayerRenderer renderer;
        renderer.renderImage(rendererTree(100, 20, {parent}), 1);
        EXPECT_EQ(renderer.statistics().rasterised, c.drawn ? 1u : 0u) << c.parent << " × " << c.group;
    }
}

TEST(LayerRenderer, BrightnessAddsWhereTheGroupIsOpaque)
{
    LayerRenderer renderer;
    GroupLayer group;
    group.brightness = 0.25;
    group.children.push_back(rendererFilled(Path::rect({0, 0, 10, 20}), Rgba{0.5, 0.2, 0.9, 1}));
    group.children.push_back(rendererFilled(Path::rect({10, 0, 10, 20}), Rgba{0.5, 0.2, 0.9, 0.5}));
    const QImage image = renderer.renderImage(rendererTree(30, 20, {group}), 1);
    EXPECT_TRUE(colourIs(image, 5, 10, {0.75, 0.45, 1, 1}, 0.01));
    EXPECT_TRUE(colourIs(image, 15, 10, {0.75, 0.45, 1, 0.5}, 0.02));
    EXPECT_EQ(at(image, 25, 10).alpha, 0); // nothing is added where nothing is drawn
    group.brightness = -0.25;
    EXPECT_TRUE(colourIs(renderer.renderImage(rendererTree(30, 20, {group}), 1), 5, 10, {0.25, 0, 0.65, 1}, 0.01));
}

TEST(LayerRenderer, ColourEffectsActOnTheFinishedGroup)
{
    struct Case {
        const char* what;
        std::optional<Rgba> multiply;
        double contrast;
        double saturation;
        Rgba source;
        Rgba expected;
    };
    const Case cases[] = {
        {"saturation 0 gives grey (luminance)", std::nullopt, 1, 0, {1, 0, 0, 1}, {0.2126, 0.2126, 0.2126, 1}},
        {"multiply by grey 0.5 halves", Rgba{0.5, 0.5, 0.5, 1}, 1, 1, {0.8, 0.6, 0.4, 1}, {0.4, 0.3, 0.2, 1}},
        {"multiply's opacity fades", Rgba{1, 1, 1, 0.5}, 1, 1, {0.8, 0.6, 0.4, 1}, {0.8, 0.6, 0.4, 0.5}},
        {"contrast 2 pushes from mid grey", std::nullopt, 2, 1, {0.6, 0.4, 0.5, 1}, {0.7, 0.3, 0.5, 1}},
        {"contrast 0 is mid grey", std::nullopt, 0, 1, {0.9, 0.1, 0.3, 1}, {0.5, 0.5, 0.5, 1}},
        {"half-covered pixels keep their colour", std::nullopt, 1, 0, {0, 1, 0, 0.5}, {0.7152, 0.7152, 0.7152, 0.5}},
        {"non-finite effects change nothing", Rgba{std::nan(""), 1, 1, 1}, std::nan(""), std::nan(""),
         {0.3, 0.6, 0.9, 1}, {0.3, 0.6, 0.9, 1}},
    };
    for (const Case& c : cases) {
        for (const bool keyed : {false, true}) {
            LayerRenderer renderer;
            GroupLayer group;
            group.key = keyed ? "tinted" : "";
            group.multiply = c.multiply;
            group.contrast = c.contrast;
            group.saturation = c.saturation;
            group.children.push_back(rendererFilled(Path::rect({0, 0, 20, 20}), c.source));
            const QImage image = renderer.renderImage(rendererTree(30, 20, {group}), 1);
            EXPECT_TRUE(colourIs(image, 10, 10, c.expected, 0.02)) << c.what << (keyed ? " (keyed)" : "");
            EXPECT_EQ(at(image, 25, 10).alpha, 0) << c.what;
        }
    }
}

TEST(LayerRenderer, ABlurredGroupAtHalfRasterScaleLooksLikeFullScale)
{
    for (const bool keyed : {false, true}) {
        auto disc = [&](double share) {
            GroupLayer group;
            group.key = keyed ? "soft" : "";
            group.blurRadius = 4;
            group.rasterScale = share;
            group.children.push_back(rendererFilled(Path::circle({30, 30}, 16), Rgba{0.9, 0.5, 0.2, 1}));
            return group;
        };
        LayerRenderer renderer;
        const QImage full = renderer.renderImage(rendererTree(60, 60, {disc(1)}), 2);
        const QImage half = renderer.renderImage(rendererTree(60, 60, {disc(0.5)}), 2);
        // Premultiplied levels: the faint rim's straight colour is too coarse to compare.
        for (int x = 4; x < 116; x += 7) {
            const Rgba a = at(half, x, 61), b = at(full, x, 61);
            EXPECT_NEAR(a.alpha, b.alpha, 0.02) << x << (keyed ? " keyed" : "");
            EXPECT_NEAR(a.red * a.alpha, b.red * b.alpha, 0.02) << x << (keyed ? " keyed" : "");
            EXPECT_NEAR(a.green * a.alpha, b.green * b.alpha, 0.02) << x << (keyed ? " keyed" : "");
        }
    }
}

TEST(LayerRenderer, AColourEffectChangeOnAKeyedGroupRasterisesNothing)
{
    LayerRenderer renderer;
    GroupLayer seat;
    seat.key = "seat";
    seat.children.push_back(rendererFilled(Path::circle({20, 20}, 15), RadialGradient{evenStops({red, blue}), {20, 20}, 0, 15}));
    renderer.renderImage(rendererTree(40, 40, {seat}), 2);
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
    seat.saturation = 0;
    seat.multiply = Rgba{0.5, 0.5, 0.5, 1};
    const QImage grey = renderer.renderImage(rendererTree(40, 40, {seat}), 2);
    seat.contrast = 1.5;
    renderer.renderImage(rendererTree(40, 40, {seat}), 2);
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
    EXPECT_EQ(renderer.statistics().reused, 2u);
    const Rgba centre = at(grey, 40, 40);
    EXPECT_NEAR(centre.red, centre.blue, 0.01);
    EXPECT_NEAR(centre.red, 0.2126 * 0.5, 0.02);
    // The cached raster itself is untouched: back to no effects, back to red.
    seat.saturation = 1;
    seat.multiply.reset();
    seat.contrast = 1;
    EXPECT_TRUE(colourIs(renderer.renderImage(rendererTree(40, 40, {seat}), 2), 40, 40, red, 0.05));
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
}

TEST(LayerRenderer, BrightenedRastersAreKeptPerStepAndFollowTheirContent)
{
    LayerRenderer renderer;
    const auto frame = [&](double brightness, Rgba colour) {
        GroupLayer seat;
        seat.key = "seat";
        seat.children.push_back(rendererFilled(Path::rect({5, 5, 20, 20}), colour));
        GroupLayer lit;
        lit.brightness = brightness;
        lit.children.push_back(std::move(seat));
        return renderer.renderImage(rendererTree(30, 30, {lit}), 1);
    };
    const Rgba grey{0.4, 0.4, 0.4, 1};
    const QImage first = frame(0.2, grey);
    EXPECT_TRUE(colourIs(first, 15, 15, {0.6, 0.6, 0.6, 1}, 0.01));
    // Values within one 8-bit step share a recipe and its pixels; a step not yet held is applied as the
    // raster is composited, and one asked for often enough (by either value) gets its copy, with the same
    // pixels.
    for (int ask = 2; ask < TintedRasters::kAsksBeforeACopy; ++ask)
        EXPECT_EQ(frame(ask % 2 == 0 ? 0.2 + 0.4 / 255 : 0.2, grey), first);
    EXPECT_EQ(renderer.statistics().tintedCopies, 0u);
    EXPECT_EQ(frame(0.2 + 0.4 / 255, grey), first);
    EXPECT_EQ(renderer.statistics().tintedCopies, 1u);
    EXPECT_EQ(frame(0.2, grey), first);
    EXPECT_EQ(renderer.statistics().tintedCopies, 1u);
    EXPECT_TRUE(colourIs(frame(0.3, grey), 15, 15, {0.7, 0.7, 0.7, 1}, 0.01));
    const auto tintedHits = [] {
        for (const CacheCounts& c : CacheRegistry::counts())
            if (c.name == "renderer tinted copies") return c.hits;
        return std::uint64_t(0);
    };
    const std::uint64_t hitsBefore = tintedHits();
    EXPECT_EQ(frame(0.2, grey), first);
    EXPECT_EQ(renderer.statistics().tintedCopies, 1u) << "a step seen before is drawn from its copy";
    EXPECT_GT(tintedHits(), hitsBefore) << "and the registry counts that as a hit";
    // New content under the same key: its copies are made anew, never the old content's.
    for (int i = 0; i < TintedRasters::kAsksBeforeACopy; ++i)
        EXPECT_TRUE(colourIs(frame(0.2, Rgba{0.1, 0.3, 0.5, 1}), 15, 15, {0.3, 0.5, 0.7, 1}, 0.01));
    EXPECT_EQ(renderer.statistics().tintedCopies, 2u);
    EXPECT_EQ(renderer.statistics().rasterised, 2u);
}

// A multiply and a brightness applied as a kept raster is composited give the frame its tinted copy
// gives (the copy is made once the same tint has been asked for often enough), for tints of the group itself
// and of the group that finishes it, moved, scaled and faded, on a dense display.
TEST(LayerRenderer, ATintAppliedWhileCompositingDrawsTheTintedCopysFrame)
{
    struct Tint {
        const char* name;
        std::optional<Rgba> own;
        double brightness;
        std::optional<Rgba> finish;
    };
    const Tint tints[] = {
        {"grey multiply", Rgba{0.63, 0.63, 0.63, 1}, 0, std::nullopt},
        {"coloured multiply with alpha", Rgba{0.9, 0.5, 0.3, 0.6}, 0, std::nullopt},
        {"brighter", std::nullopt, 0.17, std::nullopt},
        {"darker", std::nullopt, -0.3, std::nullopt},
        {"dimmed and brighter (a seat lighting up)", Rgba{0.8, 0.8, 0.8, 1}, 0.05, std::nullopt},
        {"brighter, the finishing group tinted", Rgba{0.7, 0.7, 0.7, 1}, 0.4, Rgba{1, 0.8, 0.6, 0.7}},
    };
    const std::pair<const char*, AffineTransform> placements[] = {
        {"moved", AffineTransform::translation(50, 40)},
        {"moved by a part of a pixel", AffineTransform::translation(50.3, 39.6)},
        {"scaled down", AffineTransform::scaling(0.83).then(AffineTransform::translation(50.2, 40.7))},
        {"scaled up", AffineTransform::scaling(1.37).then(AffineTransform::translation(49.6, 40.1))},
    };
    const ShapeLayer backdrop = rendererFilled(Path::rect({0, 0, 100, 80}), Rgba{0.1, 0.2, 0.3, 0.7});
    for (const Tint& t : tints)
        for (const auto& [where, transform] : placements) {
            SCOPED_TRACE(std::string(t.name) + ", " + where);
            GroupLayer seat;
            seat.key = "seat";
            seat.transform = transform;
            seat.opacity = 0.85;
            seat.multiply = t.own;
            seat.children.push_back(rendererFilled(Path::circle({0, 0}, 22), RadialGradient{evenStops({white, red, blue}), {-4, -3}, 0, 22}));
            seat.children.push_back(rendererFilled(Path::rect({-8, -30, 16, 8}), Rgba{0.2, 0.9, 0.4, 0.5}));
            GroupLayer lit;
            lit.brightness = t.brightness;
            lit.multiply = t.finish;
            lit.children.push_back(std::move(seat));
            const LayerTree tree = rendererTree(100, 80, {backdrop, lit});
            LayerRenderer renderer;
            const QImage composited = renderer.renderImage(tree, 2);
            for (int ask = 2; ask < TintedRasters::kAsksBeforeACopy; ++ask)
                renderer.renderImage(tree, 2);
            EXPECT_EQ(renderer.statistics().tintedCopies, 0u);
            const QImage fromCopy = renderer.renderImage(tree, 2);
            EXPECT_EQ(renderer.statistics().tintedCopies, 1u);
            EXPECT_EQ(composited, fromCopy);
        }
}

// The seats of an arriving ring reach a brightness step together: their copies are spread over the
// frames that follow, a few a frame, and every frame has the pixels of a tint applied while compositing.
TEST(LayerRenderer, TintedCopiesAreSpreadOverFramesWithTheSamePixels)
{
    constexpr int kSeats = 16;
    GroupLayer ring;
    for (int i = 0; i < kSeats; ++i) {
        GroupLayer seat;
        seat.key = "seat" + std::to_string(i);
        seat.transform = AffineTransform::translation(12 + 24 * (i % 4), 12 + 24 * (i / 4));
        seat.multiply = Rgba{0.8, 0.8, 0.8, 1};
        seat.children.push_back(rendererFilled(Path::circle({0, 0}, 10), Rgba{0.1 + 0.05 * i, 0.5, 0.3, 1}));
        GroupLayer lit;
        lit.brightness = 0.12;
        lit.children.push_back(std::move(seat));
        ring.children.push_back(std::move(lit));
    }
    const LayerTree tree = rendererTree(100, 100, {ring});
    LayerRenderer renderer;
    const QImage composited = renderer.renderImage(tree, 2);
    ASSERT_EQ(renderer.statistics().tintedCopies, 0u);
    std::uint64_t before = 0;
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(renderer.renderImage(tree, 2), composited) << "frame " << frame;
        const std::uint64_t made = renderer.statistics().tintedCopies - before;
        EXPECT_LE(made, static_cast<std::uint64_t>(TintedRasters::kCopiesPerFrame)) << "frame " << frame;
        before = renderer.statistics().tintedCopies;
    }
    EXPECT_EQ(renderer.statistics().tintedCopies, static_cast<std::uint64_t>(kSeats)) << "each held tint gets its copy in the end";
}

// What the compositor cannot do is still drawn from a tinted copy, at once: a contrast or saturation, a
// turned placement.
TEST(LayerRenderer, TintsTheCompositorCannotApplyUseACopyAtOnce)
{
    const auto copiesAfterOneFrame = [](GroupLayer seat) {
        seat.key = "seat";
        seat.children.push_back(rendererFilled(Path::circle({0, 0}, 12), Rgba{0.5, 0.7, 0.2, 1}));
        LayerRenderer renderer;
        renderer.renderImage(rendererTree(60, 60, {seat}), 1);
        return renderer.statistics().tintedCopies;
    };
    GroupLayer contrast;
    contrast.transform = AffineTransform::translation(30, 30);
    contrast.contrast = 1.4;
    EXPECT_EQ(copiesAfterOneFrame(contrast), 1u);
    GroupLayer turned;
    turned.transform = AffineTransform::rotation(0.3).then(AffineTransform::translation(30, 30));
    turned.multiply = Rgba{0.5, 0.5, 0.5, 1};
    EXPECT_EQ(copiesAfterOneFrame(turned), 1u);
    GroupLayer plain = turned;
    plain.transform = AffineTransform::translation(30, 30);
    EXPECT_EQ(copiesAfterOneFrame(plain), 0u);
}

TEST(LayerRenderer, OffscreenImagesReusedFromFrameToFrameStartClear)
{
    // Two faded groups of the same size in turn (so the second draws into the first one's image):
    // nothing of the full square may show through the second's empty middle, offscreen or kept.
    for (const bool keyed : {false, true}) {
        LayerRenderer renderer;
        const auto faded = [&](std::vector<Box> rects) {
            GroupLayer group;
            group.key = keyed ? "faded" : "";
            group.opacity = 0.5;
            group.blurRadius = 1;
            for (const Box& r : rects)
                group.children.push_back(rendererFilled(Path::rect(r), red));
            return renderer.renderImage(rendererTree(60, 60, {group}), 2);
        };
        faded({{10, 10, 40, 40}});
        const QImage second = faded({{10, 10, 4, 4}, {46, 46, 4, 4}});
        EXPECT_EQ(at(second, 60, 60).alpha, 0) << (keyed ? "keyed" : "offscreen");
        EXPECT_GT(at(second, 24, 24).alpha, 0.3) << (keyed ? "keyed" : "offscreen");
    }
}

// A mask's coverage is kept from frame to frame while the mask, its placement and the area hold: every
// frame must still equal the same tree drawn by a renderer that keeps nothing, as the content under the
// mask changes, the mask changes or moves, and a masked group inside takes the kept coverage's place.
TEST(LayerRenderer, AKeptMaskCoverageDrawsLikeAFreshOne)
{
    const auto radialMask = [](double radius, double edge) {
        RadialGradient gradient;
        gradient.centre = {50, 50};
        gradient.endRadius = radius;
        gradient.stops = {{0, Rgba{1, 1, 1, 1}}, {0.7, Rgba{1, 1, 1, 1}}, {1, Rgba{1, 1, 1, edge}}};
        return std::make_shared<const Layer>(rendererFilled(Path::rect({-100, -100, 300, 300}), Fill(gradient)));
    };
    struct Frame {
        double dot;     // where the moving content stands
        double radius;  // the mask's
        double shift;   // the masked group's placement
        bool nested;    // a masked group of its own inside
    };
    const Frame frames[] = {{10, 40, 0, false}, {20, 40, 0, false}, {30, 40, 0, false}, {30, 45, 0, false},
                            {40, 45, 0, false}, {40, 45, 3.5, false}, {50, 45, 3.5, true}, {60, 45, 3.5, true},
                            {60, 40, 0, false}, {70, 40, 0, false}};
    LayerRenderer kept;
    for (const double scale : {1.0, 2.0}) {
        for (std::size_t i = 0; i < std::size(frames); ++i) {
            const Frame& f = frames[i];
            GroupLayer body;
            body.transform = AffineTransform::translation(f.shift, 0);
            body.mask = radialMask(f.radius, 0.3); // made anew each frame, equal by value
            body.children.push_back(rendererFilled(Path::rect({0, 0, 100, 100}), Rgba{0.2, 0.3, 0.8, 1}));
            body.children.push_back(rendererFilled(Path::circle({f.dot, 50}, 12), Rgba{1, 0.6, 0.1, 0.9}));
            if (f.nested) {
                GroupLayer inner;
                inner.mask = radialMask(20, 0);
                inner.children.push_back(rendererFilled(Path::rect({30, 30, 40, 40}), Rgba{0.1, 0.9, 0.3, 1}));
                body.children.push_back(std::move(inner));
            }
            const LayerTree tree = rendererTree(100, 100, {body});
            const QImage drawn = kept.renderImage(tree, scale);
            const QImage fresh = LayerRenderer().renderImage(tree, scale);
            EXPECT_EQ(drawn, fresh) << "frame " << i << " at scale " << scale;
        }
    }
}

// An offscreen group's image is kept for the next frame of its size and cleared only where the group
// drew: as its content shrinks and moves frame by frame, whatever blurs, shadows, clips, masks and
// effects spread or cut, no pixel of an earlier frame may show. Each frame must equal the same tree
// drawn by a renderer that keeps nothing.
TEST(LayerRenderer, OffscreenGroupsDrawnFrameAfterFrameDrawLikeFreshOnes)
{
    struct Case {
        const char* name;
        void (*effect)(GroupLayer&);
    };
    const Case cases[] = {
        {"faded", [](GroupLayer& g) { g.opacity = 0.6; }},
        {"blurred", [](GroupLayer& g) { g.blurRadius = 2; }},
        {"blurred at half size", [](GroupLayer& g) { g.blurRadius = 5; }},
        {"shadow below right", [](GroupLayer& g) { g.shadow = Shadow{{0, 0, 0.3, 0.8}, 3, {9, 6}}; }},
        {"shadow above left", [](GroupLayer& g) { g.shadow = Shadow{{0.3, 0, 0, 0.8}, 1, {-7, -11}}; }},
        {"blurred with a shadow", [](GroupLayer& g) {
             g.blurRadius = 1.5;
             g.shadow = Shadow{{0, 0, 0, 1}, 4, {5, -8}};
         }},
        {"clipped to a wedge", [](GroupLayer& g) { g.clip = Path().addAnnularSector({40, 36}, 6, 30, -0.4, 2.2); }},
        {"masked", [](GroupLayer& g) { g.mask = std::make_shared<const Layer>(rendererFilled(Path::circle({38, 42}, 30), white)); }},
        {"brightened and tinted", [](GroupLayer& g) {
             g.brightness = 0.2;
             g.multiply = Rgba{0.8, 1, 0.6, 0.9};
             g.contrast = 1.3;
         }},
        {"at a reduced share", [](GroupLayer& g) {
             g.rasterScale = 0.5;
             g.opacity = 0.8;
         }},
    };
    struct Frame {
        double side; // the content's, shrinking so that the image keeps its size for a few frames
        double dot;  // where a small dot stands, moving across it
    };
    const Frame frames[] = {{62, 70}, {60, 12}, {57, 64}, {55, 20}, {52, 58}, {50, 28}, {47, 50}, {44, 36}, {62, 14}, {41, 40}};
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            LayerRenderer kept;
            for (std::size_t i = 0; i < std::size(frames); ++i) {
                const Frame& f = frames[i];
                GroupLayer group;
                c.effect(group);
                group.transform = AffineTransform::translation(f.side / 7, 3);
                group.children.push_back(rendererFilled(Path::roundedRect({10, 8, f.side, f.side * 0.8}, 6), Rgba{0.9, 0.5, 0.2, 0.85}));
                group.children.push_back(rendererFilled(Path::circle({f.dot, 10 + f.side * 0.6}, 5), Rgba{0.1, 0.7, 0.9, 1}));
                const LayerTree tree = rendererTree(100, 100, {group});
                const QImage drawn = kept.renderImage(tree, scale);
                EXPECT_EQ(drawn, LayerRenderer().renderImage(tree, scale)) << c.name << ", frame " << i << " at scale " << scale;
            }
        }
}

// An offscreen group whose first layer is a kept picture landing on whole pixels (alone, or first in
// plain groups that draw their children straight through) starts from a copy of that picture: the very
// pixels drawing it over the clear image gives (here drawn so behind a clear first layer), whether or
// not the picture qualifies, reaches past the frame, holds clear margins or lies in groups around it.
TEST(LayerRenderer, AnOffscreenGroupStartingWithAKeptPictureDrawsAsItsDrawnPicture)
{
    enum class Around { none, plain, moved, faded };
    struct Case {
        const char* name;
        Vec2 at;                   // the kept child's move
        void (*kept)(GroupLayer&); // what else the kept child does
        Around around;             // the group it lies in, first, before a light of its own
    };
    const Case cases[] = {
        {"moved by whole points", {3, 5}, [](GroupLayer&) {}, Around::none},
        {"moved by a fraction", {2.3, 4.6}, [](GroupLayer&) {}, Around::none},
        {"reaching past the frame", {-12, 70}, [](GroupLayer&) {}, Around::none},
        {"faded itself", {3, 5}, [](GroupLayer& g) { g.opacity = 0.7; }, Around::none},
        {"tinted", {3, 5}, [](GroupLayer& g) { g.multiply = Rgba{0.8, 0.9, 0.5, 1}; }, Around::none},
        {"with wide clear margins", {3, 5}, [](GroupLayer& g) {
             g.children.push_back(rendererFilled(Path::rect({-30, -30, 1, 1}), Rgba{0, 0, 0, 0}));
         }, Around::none},
        {"first in a plain group", {3, 5}, [](GroupLayer&) {}, Around::plain},
        {"first in a moved plain group", {3, 5}, [](GroupLayer&) {}, Around::moved},
        {"first in a faded group", {3, 5}, [](GroupLayer&) {}, Around::faded},
    };
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            const auto tree = [&](bool clearFirst) {
                GroupLayer kept;
                kept.key = std::string("seat|") + c.name;
                kept.transform = AffineTransform::translation(c.at.x, c.at.y);
                kept.children.push_back(rendererFilled(Path::roundedRect({8, 6, 50, 34}, 7), Rgba{0.2, 0.45, 0.7, 0.9}));
                c.kept(kept);
                Layer first = std::move(kept);
                if (c.around != Around::none) {
                    GroupLayer around;
                    if (c.around == Around::moved)
                        around.transform = AffineTransform::translation(4, 2);
                    if (c.around == Around::faded)
                        around.opacity = 0.8;
                    around.children.push_back(std::move(first));
                    around.children.push_back(rendererFilled(Path::circle({30, 20}, 9), Rgba{0.9, 0.9, 1, 0.6}));
                    first = std::move(around);
                }
                GroupLayer fading;
                fading.opacity = 0.55;
                if (clearFirst)
                    fading.children.push_back(rendererFilled(Path(), red));
                fading.children.push_back(std::move(first));
                fading.children.push_back(rendererFilled(Path::roundedRect({12, 10, 40, 24}, 5), Rgba{1, 0.7, 0.3, 0.35}));
                return rendererTree(90, 90, {Layer(std::move(fading))});
            };
            LayerRenderer renderer;
            const QImage copied = renderer.renderImage(tree(false), scale);
            const QImage drawn = renderer.renderImage(tree(true), scale);
            EXPECT_EQ(copied, drawn) << c.name << " at scale " << scale;
            EXPECT_GT(alphaSum(copied), 100) << c.name << " at scale " << scale;
        }
}

TEST(LayerRenderer, ShadowFallsAtItsOffsetUnderTheContent)
{
    LayerRenderer renderer;
    GroupLayer group;
    group.shadow = Shadow{{0, 0, 0, 1}, 2, {10, 10}};
    group.children.push_back(rendererFilled(Path::rect({20, 20, 20, 20}), white));
    const QImage image = renderer.renderImage(rendererTree(80, 80, {group}), 1);
    EXPECT_TRUE(colourIs(image, 30, 30, white));
    EXPECT_TRUE(colourIs(image, 45, 45, {0, 0, 0, 1}, 0.05)); // inside the shadow, outside the square
    EXPECT_EQ(at(image, 15, 15).alpha, 0);
    // Half-clear content shows the shadow through it; a shadow moved off the raster's edge is cut.
    group.children.front() = rendererFilled(Path::rect({20, 20, 20, 20}), Rgba{1, 1, 1, 0.5});
    group.shadow = Shadow{{0, 0, 0, 1}, 0.5, {6, -30}};
    const QImage faint = renderer.renderImage(rendererTree(80, 80, {group}), 1);
    EXPECT_TRUE(colourIs(faint, 35, 25, {1, 1, 1, 0.5}, 0.03)) << "outside the shadow";
    group.shadow = Shadow{{0, 0, 0, 1}, 0.5, {6, 6}};
    const QImage over = renderer.renderImage(rendererTree(80, 80, {group}), 1);
    // The shadow takes the content's half cover: white at 0.5 over black at 0.5 gives 0.75 cover, two
    // thirds of it white.
    EXPECT_TRUE(colourIs(over, 35, 35, {2.0 / 3, 2.0 / 3, 2.0 / 3, 0.75}, 0.03)) << "half white over black";
    EXPECT_TRUE(colourIs(over, 43, 43, {0, 0, 0, 0.5}, 0.03)) << "the shadow alone";
}

TEST(LayerRenderer, DrawsAtTheDevicePixelRatio)
{
    LayerRenderer renderer;
    const QImage image = renderer.renderImage(rendererTree(50, 40, {rendererFilled(Path::rect({10, 10, 10, 10}), red)}), 2);
    EXPECT_EQ(image.size(), QSize(100, 80));
    EXPECT_TRUE(colourIs(image, 21, 21, red));
    EXPECT_TRUE(colourIs(image, 38, 38, red));
    EXPECT_EQ(at(image, 41, 41).alpha, 0);
}

TEST(LayerRenderer, KeyedGroupRasterIsReusedWhileOnlyPlacementChangesAndRemadeWhenContentChanges)
{
    LayerRenderer renderer;
    auto seatAt = [](double x, double opacity, Rgba colour) {
        GroupLayer seat;
        seat.key = "seat-0";
        seat.transform = AffineTransform::translation(x, 30);
        seat.opacity = opacity;
        seat.children.push_back(rendererFilled(Path::circle({0, 0}, 12), RadialGradient{evenStops({colour, blue}), {0, 0}, 0, 12}));
        return seat;
    };
    const QImage first = renderer.renderImage(rendererTree(100, 60, {seatAt(20, 1, red)}), 2);
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
    const QImage moved = renderer.renderImage(rendererTree(100, 60, {seatAt(70, 0.5, red)}), 2);
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
    EXPECT_EQ(renderer.statistics().reused, 1u);
    // The reused raster lands where the group now is, faded.
    EXPECT_TRUE(colourIs(moved, 140, 60, {red.red, 0, 0, 0.5}, 0.04));
    EXPECT_EQ(at(moved, 40, 60).alpha, 0);

    // Same pixels as drawing the group without a key.
    GroupLayer plain = seatAt(70, 0.5, red);
    plain.key.clear();
    const QImage direct = renderer.renderImage(rendererTree(100, 60, {plain}), 2);
    for (int x = 110; x < 170; x += 3)
        EXPECT_TRUE(colourIs(moved, x, 60, at(direct, x, 60), 0.02)) << x;

    renderer.renderImage(rendererTree(100, 60, {seatAt(70, 1, green)}), 2);
    EXPECT_EQ(renderer.statistics().rasterised, 2u);
}

// A kept raster turned, scaled or skewed is resampled, not redrawn: it must still land where the group's
// own drawing would, with its edges whole (none cut where the raster's outline is drawn without
// antialiasing), including on a window's backdrop and faded.
TEST(LayerRenderer, TurnedAndScaledKeyedRastersMatchTheGroupDrawnDirectly)
{
    struct Case {
        const char* name;
        AffineTransform transform;
        double opacity;
    };
    const AffineTransform centre = AffineTransform::translation(60, 50);
    const Case cases[] = {
        {"turned", AffineTransform::rotation(0.4).then(centre), 1},
        {"scaled down as a fan item arrives", AffineTransform::scaling(0.93).then(centre), 1},
        {"scaled up and faded", AffineTransform::scaling(1.6).then(AffineTransform::translation(60.3, 50.7)), 0.6},
        {"skewed", AffineTransform{0.9374, -0.0237, -0.0237, 0.9004, 61.2, 49.6}, 1},
    };
    for (const Case& c : cases) {
        GroupLayer seat;
        seat.key = "seat";
        seat.transform = c.transform;
        seat.opacity = c.opacity;
        seat.children.push_back(rendererFilled(Path::rect({-20, -14, 40, 28}), LinearGradient{evenStops({red, blue}), {-20, 0}, {20, 0}}));
        seat.children.push_back(rendererFilled(Path::circle({0, 0}, 9), white));
        GroupLayer plain = seat;
        plain.key.clear();
        const ShapeLayer backdrop = rendererFilled(Path::rect({0, 0, 120, 100}), Rgba{0.1, 0.2, 0.3, 0.7});
        LayerRenderer renderer;
        const QImage kept = renderer.renderImage(rendererTree(120, 100, {backdrop, seat}), 2);
        ASSERT_EQ(renderer.statistics().rasterised, 1u) << c.name;
        const QImage direct = renderer.renderImage(rendererTree(120, 100, {backdrop, plain}), 2);
        double difference = 0;
        int largest = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) {
                const QRgb p = kept.pixel(x, y), q = direct.pixel(x, y);
                for (int shift : {0, 8, 16, 24}) {
                    const int level = std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
                    difference += level;
                    largest = std::max(largest, level);
                }
            }
        // Resampling softens an edge by a part of a level on average and by less than half its step at
        // most; a lost or misplaced edge costs whole steps along its length.
        EXPECT_LT(difference / (4.0 * kept.width() * kept.height()), 0.3) << c.name;
        EXPECT_LT(largest, 80) << c.name;
    }
}

TEST(LayerRenderer, AKeyedRasterWithWideClearMarginsDrawsLikeATightOne)
{
    // Glows and blurs leave most of a kept raster clear; only its drawn part is composited, and that
    // must land on exactly the pixels the whole raster would have filled.
    const AffineTransform centre = AffineTransform::translation(60, 50);
    const std::pair<const char*, AffineTransform> cases[] = {
        {"moved by whole points", centre},
        {"moved by a part of a pixel", AffineTransform::translation(60.3, 49.8)},
        {"turned", AffineTransform::rotation(0.4).then(centre)},
        {"scaled", AffineTransform::scaling(0.965).then(centre)},
        {"skewed", AffineTransform{0.9374, -0.0237, -0.0237, 0.9004, 61.2, 49.6}},
    };
    for (const auto& [name, transform] : cases) {
        GroupLayer tight;
        tight.key = "seat";
        tight.transform = transform;
        tight.children.push_back(rendererFilled(Path::circle({-12, 6}, 9), LinearGradient{evenStops({red, blue}), {-20, 0}, {0, 0}}));
        GroupLayer wide = tight;
        wide.children.insert(wide.children.begin(), rendererFilled(Path::rect({-150, -150, 300, 300}), Rgba{0, 0, 0, 0}));
        const ShapeLayer backdrop = rendererFilled(Path::rect({0, 0, 120, 100}), Rgba{0.1, 0.2, 0.3, 0.7});
        LayerRenderer a, b;
        const QImage fromWide = a.renderImage(rendererTree(120, 100, {backdrop, wide}), 2);
        const QImage fromTight = b.renderImage(rendererTree(120, 100, {backdrop, tight}), 2);
        int largest = 0;
        for (int y = 0; y < fromWide.height(); ++y)
            for (int x = 0; x < fromWide.width(); ++x)
                for (int shift : {0, 8, 16, 24}) {
                    const QRgb p = fromWide.pixel(x, y), q = fromTight.pixel(x, y);
                    largest = std::max(largest, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
                }
        // Qt filters a turned picture in fixed-point steps from its corner, so pictures of other sizes
        // differ by a few levels; a picture placed a pixel off differs by a hundred or more at its edge.
        EXPECT_LE(largest, 6) << name;
    }
}

TEST(LayerRenderer, WarmingRastersAheadOfTheFirstFrame)
{
    LayerRenderer renderer;
    GroupLayer seat;
    seat.key = "warm";
    seat.children.push_back(rendererFilled(Path::circle({30, 30}, 20), red));
    GroupLayer outer; // keyed groups inside plain groups are found too
    outer.transform = AffineTransform::translation(5, 5);
    outer.children.push_back(seat);
    const LayerTree tree = rendererTree(80, 80, {outer});
    renderer.warm(tree, 2);
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
    renderer.renderImage(tree, 2);
    EXPECT_EQ(renderer.statistics().rasterised, 1u);
    EXPECT_EQ(renderer.statistics().reused, 1u);
}

TEST(LayerRenderer, CacheStaysWithinItsByteLimit)
{
    LayerRenderer renderer(200 * 1024);
    std::vector<Layer> seats;
    for (int i = 0; i < 20; ++i) {
        GroupLayer seat;
        seat.key = "seat-" + std::to_string(i);
        seat.children.push_back(rendererFilled(Path::rect({0, 0, 50, 50}), red)); // about 40 KB at scale 2
        seats.push_back(seat);
    }
    renderer.renderImage(rendererTree(50, 50, seats), 2);
    const auto stats = renderer.statistics();
    EXPECT_LE(stats.cachedBytes, 200u * 1024);
    EXPECT_GT(stats.evictions, 0u);
    EXPECT_LT(stats.cachedRasters, 20u);
}

TEST(LayerRenderer, ColourFunctionRunsPerPixelOverItsBaseAndIsCachedByTime)
{
    LayerRenderer renderer;
    int calls = 0;
    auto layerAt = [&](double time) {
        ColorFunctionLayer function;
        function.key = "stripes";
        function.time = time;
        function.frame = {0, 0, 40, 40};
        function.pixelsPerPoint = 1;
        function.function = [&calls](Vec2 point, double coverage, double t) {
            ++calls;
            return point.x < 20 ? Rgba{t, 0, 0, coverage} : Rgba{0, 0, 1, coverage};
        };
        function.coverage = std::make_shared<const Layer>(rendererFilled(Path::circle({20, 20}, 15), white));
        return function;
    };
    const QImage image = renderer.renderImage(rendererTree(40, 40, {layerAt(1)}), 1);
    EXPECT_TRUE(colourIs(image, 10, 20, red));
    EXPECT_TRUE(colourIs(image, 30, 20, blue));
    EXPECT_EQ(at(image, 2, 2).alpha, 0); // outside the base
    const int firstCalls = calls;
    EXPECT_GT(firstCalls, 500);
    EXPECT_LT(firstCalls, 40 * 40); // pixels the base does not touch are skipped

    renderer.renderImage(rendererTree(40, 40, {layerAt(1)}), 1);
    EXPECT_EQ(calls, firstCalls);
    const QImage later = renderer.renderImage(rendererTree(40, 40, {layerAt(0.5)}), 1);
    EXPECT_GT(calls, firstCalls);
    EXPECT_NEAR(at(later, 10, 20).red, 0.5, 0.02);
    EXPECT_EQ(renderer.statistics().functionEvaluations, 2u);
}

TEST(LayerRenderer, AFunctionsRowGivesThePictureItsPerPixelFunctionGivesOneCallARun)
{
    // Colours that change within a pixel's width, use the coverage and run out of range (clamped), so a
    // run handed a wrong place, step, coverage or length shows.
    const auto colour = [](Vec2 p, double coverage, double t) {
        return Rgba{0.5 + 0.6 * std::sin(p.x * 1.7 + t), 0.5 + 0.5 * std::cos(p.y * 0.9), std::fmod(p.x * p.y * 0.01, 1.0),
                    coverage * (0.6 + 0.4 * std::sin(p.x * 0.4 + p.y * 0.3))};
    };
    struct Case {
        const char* name;
        Box frame;
        double pixelsPerPoint; // 0: the render's
        bool base;
        double renderScale;
    };
    const Case cases[] = {
        {"over a disc at a pixel a point", {2, 3, 40, 36}, 1, true, 1},
        {"over a disc at the render's two pixels a point", {2, 3, 40, 36}, 0, true, 2},
        {"a whole frame at a part of a point", {1.25, 0.5, 30.5, 20.25}, 1.5, false, 1},
        {"over a ring, many runs a row", {0, 0, 44, 42}, 0, true, 1},
    };
    for (const Case& c : cases) {
        int rowCalls = 0;
        int rowPixels = 0;
        const auto layerAt = [&](double time, bool byRow) {
            ColorFunctionLayer function;
            function.key = byRow ? "by row" : "by pixel";
            function.time = time;
            function.frame = c.frame;
            function.pixelsPerPoint = c.pixelsPerPoint;
            if (byRow)
                function.row = [&](Vec2 first, double step, const std::uint8_t* coverage, int count, double t, Rgba* out) {
                    ++rowCalls;
                    rowPixels += count;
                    for (int i = 0; i < count; ++i)
                        out[i] = colour(Vec2{first.x + i * step, first.y}, coverage[i] / 255.0, t);
                };
            else
                function.function = colour;
            if (c.base)
                function.coverage = std::make_shared<const Layer>(rendererFilled(
                    std::string(c.name).find("ring") != std::string::npos ? Path::annulus({22, 21}, 8, 19) : Path::circle({22, 21}, 17),
                    white));
            return function;
        };
        LayerRenderer renderer;
        for (double time : {0.0, 0.7}) { // the second time reuses the runs found for the first
            rowCalls = rowPixels = 0;
            const QImage byPixel = renderer.renderImage(rendererTree(48, 44, {layerAt(time, false)}), c.renderScale);
            const QImage byRow = renderer.renderImage(rendererTree(48, 44, {layerAt(time, true)}), c.renderScale);
            EXPECT_EQ(byRow, byPixel) << c.name << " at " << time;
            EXPECT_GT(rowPixels, 100) << c.name;
            EXPECT_LT(rowCalls * 4, rowPixels) << c.name << ": not one call a run";
        }
    }
}

TEST(LayerRenderer, AKeyedGroupShowingOnlyAFunctionsPictureDrawsAsOneCopiedOntoItsOwnRaster)
{
    // Such a group keeps the function's picture itself as its raster; a second child that draws nothing
    // makes the group copy the picture onto a clear raster of its own, as any other group does.
    const auto groupAt = [](AffineTransform transform, double time, bool copies) {
        ColorFunctionLayer function;
        function.key = "rim";
        function.time = time;
        function.frame = {-30, -25, 60, 50};
        function.function = [](Vec2 point, double coverage, double t) {
            return Rgba{0.5 + 0.5 * std::sin(point.x * 0.3 + t), 0.4, point.y > 0 ? 0.9 : 0.1, coverage};
        };
        function.coverage = std::make_shared<const Layer>(rendererFilled(Path::circle({0, 0}, 22), white));
        GroupLayer group;
        group.key = "rim";
        group.transform = transform;
        group.children.push_back(function);
        if (copies)
            group.children.push_back(rendererFilled(Path(), white));
        return group;
    };
    const AffineTransform centre = AffineTransform::translation(60, 50);
    // Moved, the same pixels. Turned or scaled up, the filter steps in fixed point from the picture's
    // corner, which lies a pixel further in than the copied raster's, and a few pixels round a level apart.
    struct Case {
        const char* name;
        AffineTransform transform;
        int bound;
    };
    const Case cases[] = {
        {"moved by whole points", centre, 0},
        {"moved by a part of a pixel", AffineTransform::translation(60.3, 49.8), 0},
        {"scaled", AffineTransform::scaling(0.93).then(centre), 0},
        {"turned", AffineTransform::rotation(0.4).then(centre), 1},
        {"scaled up", AffineTransform::scaling(1.3).then(centre), 1},
    };
    const ShapeLayer backdrop = rendererFilled(Path::rect({0, 0, 120, 100}), Rgba{0.1, 0.2, 0.3, 0.7});
    for (const auto& [name, transform, bound] : cases)
        for (double scale : {1.0, 2.0}) {
            LayerRenderer shared, copied;
            for (double time : {0.0, 1.0}) { // the second tick draws the function into its picture again
                const QImage a = shared.renderImage(rendererTree(120, 100, {backdrop, groupAt(transform, time, false)}), scale);
                const QImage b = copied.renderImage(rendererTree(120, 100, {backdrop, groupAt(transform, time, true)}), scale);
                ASSERT_EQ(a.size(), b.size());
                int differing = 0, largest = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) {
                        differing += a.pixel(x, y) != b.pixel(x, y);
                        for (int shift : {0, 8, 16, 24})
                            largest = std::max(largest, std::abs(int((a.pixel(x, y) >> shift) & 0xff) -
                                                                 int((b.pixel(x, y) >> shift) & 0xff)));
                    }
                EXPECT_LE(largest, bound) << name << " at scale " << scale << ", time " << time;
                EXPECT_LE(differing, bound * 40) << name << " at scale " << scale << ", time " << time;
                EXPECT_EQ(shared.statistics().functionEvaluations, copied.statistics().functionEvaluations);
            }
        }
    // As a mask it cuts as the copied raster does.
    GroupLayer masked;
    masked.children.push_back(rendererFilled(Path::rect({0, 0, 120, 100}), red));
    masked.mask = std::make_shared<const Layer>(groupAt(centre, 0, false));
    GroupLayer maskedByCopy = masked;
    maskedByCopy.mask = std::make_shared<const Layer>(groupAt(centre, 0, true));
    LayerRenderer a, b;
    EXPECT_EQ(a.renderImage(rendererTree(120, 100, {masked}), 2), b.renderImage(rendererTree(120, 100, {maskedByCopy}), 2));
}

TEST(LayerRenderer, TextIsCentredOnItsAnchor)
{
    LayerRenderer renderer;
    TextLayer text{.text = "Mail", .size = 20, .colour = red, .alignment = TextAlignment::centre, .anchor = {60, 30}};
    const QImage image = renderer.renderImage(rendererTree(120, 60, {text}), 2);
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alphaF() > 0.5) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 120, 4);
    EXPECT_NEAR((top + bottom) / 2.0, 60, 10);
    EXPECT_GT(right - left, 40); // four letters of 20 points at scale 2
    EXPECT_GT(at(image, (left + right) / 2, (top + bottom) / 2).red + at(image, left + 2, bottom - 2).red, 0);
}

TEST(LayerRenderer, StrokesAndDashes)
{
    LayerRenderer renderer;
    ShapeLayer ring{Path::circle({50, 50}, 30), std::nullopt, Stroke{.paint = blue, .width = 4}};
    ShapeLayer dashed{Path().moveTo({0, 90}).lineTo({100, 90}), std::nullopt,
                      Stroke{.paint = red, .width = 2, .dash = {10, 10}}};
    const QImage image = renderer.renderImage(rendererTree(100, 100, {ring, dashed}), 1);
    EXPECT_TRUE(colourIs(image, 80, 50, blue, 0.1));
    EXPECT_EQ(at(image, 50, 50).alpha, 0);
    EXPECT_TRUE(colourIs(image, 5, 90, red, 0.1));
    EXPECT_EQ(at(image, 15, 90).alpha, 0);
}

TEST(LayerRenderer, BrokenValuesDrawNothingInsteadOfFailing)
{
    const double nan = std::nan("");
    LayerRenderer renderer;
    std::vector<Layer> layers;
    GroupLayer broken;
    broken.transform = AffineTransform::translation(nan, 0);
    broken.children.push_back(rendererFilled(Path::rect({0, 0, 10, 10}), red));
    layers.push_back(broken);
    GroupLayer hugeBlur;
    hugeBlur.key = "huge";
    hugeBlur.blurRadius = 1e12;
    hugeBlur.children.push_back(rendererFilled(Path::rect({0, 0, 10, 10}), red));
    layers.push_back(hugeBlur);
    GroupLayer nanEffects;
    nanEffects.blurRadius = nan;
    nanEffects.shadow = Shadow{red, nan, {nan, 1}};
    nanEffects.children.push_back(rendererFilled(Path::rect({0, 0, 10, 10}), blue));
    layers.push_back(nanEffects);
    GroupLayer far;
    far.transform = AffineTransform::scaling(1e30);
    far.children.push_back(rendererFilled(Path::circle({1, 1}, 1), red));
    layers.push_back(far);
    layers.push_back(ImageLayer{std::make_shared<const PixelBuffer>(PixelBuffer{2, 2, std::vector<std::uint8_t>(3)}), 1,
                                {0, 0, 10, 10}, true}); // too few bytes for its size
    layers.push_back(TextLayer{.text = "x", .size = nan, .anchor = {nan, 5}});
    ColorFunctionLayer function{.key = "f", .frame = {0, 0, 1e9, 1e9}};
    function.function = [](Vec2, double, double) { return Rgba{1, 1, 1, 1}; };
    layers.push_back(function);

    const QImage image = renderer.renderImage(rendererTree(40, 40, layers), 2);
    EXPECT_EQ(image.size(), QSize(80, 80));
    // The huge blur spreads its square over far more than the picture: next to nothing shows.
    EXPECT_LT(at(image, 70, 70).alpha, 0.05);
}

TEST(LayerRenderer, KeepsThePaintersClip)
{
    LayerRenderer renderer;
    GroupLayer tall; // tall enough to be composited in bands
    tall.key = "tall";
    tall.transform = AffineTransform::scaling(0.9);
    tall.children.push_back(rendererFilled(Path::rect({0, 0, 100, 100}), red));
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    painter.setClipRect(QRectF(0, 0, 50, 100));
    renderer.render(painter, rendererTree(100, 100, {tall}));
    painter.end();
    EXPECT_TRUE(colourIs(image, 40, 150, red));
    EXPECT_EQ(at(image, 140, 40).alpha, 0);
}

TEST(LayerRenderer, ImagesDrawTheirPremultipliedPixelsIntoTheirFrame)
{
    // 2 × 2: opaque red, half-transparent white (premultiplied 128), opaque blue, clear.
    auto pixels = std::make_shared<PixelBuffer>();
    pixels->width = 2;
    pixels->height = 2;
    pixels->bytes = {255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 255, 255, 0, 0, 0, 0};
    LayerRenderer renderer;
    const QImage image =
        renderer.renderImage(rendererTree(40, 40, {ImageLayer{pixels, 7, {10, 10, 20, 20}, false}}), 1);
    EXPECT_TRUE(colourIs(image, 12, 12, red));
    EXPECT_TRUE(colourIs(image, 27, 12, {1, 1, 1, 0.5}, 0.02));
    EXPECT_TRUE(colourIs(image, 12, 27, blue));
    EXPECT_EQ(at(image, 27, 27).alpha, 0);
    EXPECT_EQ(at(image, 5, 5).alpha, 0);
}

TEST(LayerRenderer, CompositingGroupKeepsBlendModesAmongItsChildren)
{
    // A hole punched with destinationOut goes through the group's own content only.
    LayerRenderer renderer;
    GroupLayer punch;
    punch.blendMode = BlendMode::destinationOut;
    punch.children.push_back(rendererFilled(Path::circle({30, 30}, 10), Rgba{0, 0, 0, 1}));
    GroupLayer card;
    card.compositingGroup = true;
    card.children.push_back(rendererFilled(Path::rect({10, 10, 40, 40}), red));
    card.children.push_back(punch);
    const QImage image =
        renderer.renderImage(rendererTree(60, 60, {rendererFilled(Path::rect({0, 0, 60, 60}), blue), card}), 1);
    EXPECT_TRUE(colourIs(image, 30, 30, blue)); // the background shows through the hole
    EXPECT_TRUE(colourIs(image, 14, 14, red));

    // sourceAtop paints only where something is already drawn within the group.
    GroupLayer atop;
    atop.blendMode = BlendMode::sourceAtop;
    atop.children.push_back(rendererFilled(Path::rect({0, 0, 60, 30}), green));
    GroupLayer tinted;
    tinted.compositingGroup = true;
    tinted.children.push_back(rendererFilled(Path::rect({10, 10, 40, 40}), red));
    tinted.children.push_back(atop);
    const QImage tint = renderer.renderImage(rendererTree(60, 60, {tinted}), 1);
    EXPECT_TRUE(colourIs(tint, 20, 20, green));
    EXPECT_TRUE(colourIs(tint, 20, 40, red));
    EXPECT_EQ(at(tint, 5, 5).alpha, 0);
}

TEST(PixelBufferImage, RoundTripsPremultipliedPixelsAndRefusesHugeImages)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0, 128));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 255));
    const auto pixels = toPixelBuffer(image);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(pixels->isValid());
    EXPECT_EQ(pixels->bytes[0], 128); // premultiplied red
    EXPECT_EQ(pixels->bytes[3], 128);
    const QImage back = toQImage(*pixels);
    EXPECT_EQ(back.pixelColor(2, 1), QColor(0, 0, 255, 255));
    EXPECT_NEAR(back.pixelColor(0, 0).alphaF(), 0.5, 0.01);
    EXPECT_EQ(toPixelBuffer(QImage()), nullptr);
    EXPECT_EQ(toPixelBuffer(QImage(kLargestPixelSide + 1, 1, QImage::Format_ARGB32)), nullptr);
    EXPECT_TRUE(toQImage(PixelBuffer{2, 2, {}}).isNull());
}
