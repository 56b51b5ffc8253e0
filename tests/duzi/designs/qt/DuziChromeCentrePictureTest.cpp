// The chrome hub keeps what lies beneath its light as one picture once the hover has settled: the
// settled picture must look like the layers drawn one by one a moment before the fade ends.
#include "ImageDifference.h"
#include "duzi/designs/pieces/DuziChromeCentre.h"
#include "duzi/designs/pieces/DuziChromeLivingLight.h"
#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace vorn;

namespace {

TEST(DuziChromeCentrePicture, TheSettledBezelLooksLikeItsLayersAtTheEndOfTheFade)
{
    struct Case {
        const char* name;
        std::optional<Rgba> fill;
        bool dome;
    };
    for (const Case& c : {Case{"dome", Rgba{0, 0, 0, 1}, true}, Case{"fill", Rgba{0.93, 0.93, 0.93, 1}, false},
                          Case{"clear", std::nullopt, false}}) {
        for (const bool hovered : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (hovered ? " hovered" : " at rest"));
            DuziDesignStore store;
            DuziChromeCentre centre;
            centre.radius = 60;
            centre.scale = 2;
            centre.drawsOutline = true;
            centre.openingFill = c.fill;
            centre.openingDome = c.dome;
            const auto picture = [&](double time) {
                DuziDesignFrame frame;
                frame.store = &store;
                frame.environment.time = time;
                frame.environment.reduceMotion = true; // no living light: only the bezel differs
                store.beginFrame();
                const DuziDesignDrawing drawing = duziChromeCentre(centre, frame);
                store.endFrame(time);
                LayerTree tree;
                tree.size = {170, 170};
                // A light ground, where a layer blended against the wrong thing shows most.
                tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 170, 170}), Fill(Rgba{0.85, 0.85, 0.85, 1}), std::nullopt});
                tree.layers.push_back(drawing.layer);
                return LayerRenderer().renderImage(tree, 2);
            };
            centre.isHovered = !hovered;
            picture(0);
            centre.isHovered = hovered;
            picture(1); // the fade towards the state under test starts
            const QImage fading = picture(1 + 0.1799);
            const QImage settled = picture(5);
            ASSERT_EQ(fading.size(), settled.size());
            EXPECT_LE(test::largestChannelDifference(fading, settled), 2);
        }
    }
}

// The living light's arcs are drawn over the whole square, though only the bezel's band shows them: the
// opening's middle, further inside than the blur reaches, adds nothing the band shows. Drawn over a
// mid-grey ground, the light must come out as from arcs that leave the opening's middle out, at the sizes
// and scales a hub is drawn at (shrunk too) and across a minute.
TEST(DuziChromeCentrePicture, TheLightOverTheOpeningsMiddleAddsNothingTheBandShows)
{
    for (const double side : {168.0, 300.0, 364.0, 501.0})
        for (const double scale : {0.5, 1.0, 1.25, 2.0, 3.0})
            for (const double t : {0.0, 13.25, 59.9}) {
                SCOPED_TRACE(::testing::Message() << "side " << side << " scale " << scale << " at " << t);
                DuziDesignFrame frame;
                frame.environment.date = t;
                const Layer light = duziChromeLivingLight(side, frame).layer;
                // The same light with its arcs over the square but the opening's middle, in each of its
                // pieces when it is kept in pieces (a light and each piece hold the blurred arcs).
                double smallest = 1;
                for (int degrees = 0; degrees < 360; ++degrees) smallest = std::min(smallest, chromeOpeningRatio(degrees));
                const auto overWholeSquare = [&](GroupLayer piece) {
                    GroupLayer blurred = *piece.children.at(0).group();
                    GroupLayer arcs = *blurred.children.at(0).group();
                    ShapeLayer shape = std::get<ShapeLayer>(arcs.children.at(0).node);
                    shape.path = Path::rect({0, 0, side, side});
                    shape.path.addCircleReversed({side / 2, side / 2}, smallest * side / 2 - 0.07 * side);
                    arcs.children = {shape};
                    blurred.children = {arcs};
                    if (!blurred.key.empty()) blurred.key += ".whole";
                    piece.children = {blurred};
                    piece.key += ".whole";
                    return piece;
                };
                GroupLayer whole = *light.group();
                if (whole.key.empty()) {
                    for (Layer& piece : whole.children) piece = overWholeSquare(*piece.group());
                } else {
                    whole = overWholeSquare(whole);
                }
                const auto picture = [&](const Layer& layer) {
                    LayerTree tree;
                    tree.size = {side, side};
                    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.5, 0.5, 0.5, 1}), std::nullopt});
                    tree.layers.push_back(layer);
                    return LayerRenderer().renderImage(tree, scale);
                };
                const QImage shown = picture(light);
                const QImage reference = picture(whole);
                ASSERT_EQ(shown.size(), reference.size());
                // Exactly at one and two pixels a point, within a level at the others.
                EXPECT_LE(test::largestChannelDifference(shown, reference), scale == 1 || scale == 2 ? 0 : 1);
                EXPECT_GT(test::largestChannelDifference(reference, picture(GroupLayer{})), 20) << "the light shows";
            }
}

// A large light is kept in pieces that hug the bezel's band, the blurred arcs kept once a tick for
// them all: added onto a mid-grey ground, the pieces must give the light drawn as one picture with the
// band as its mask, at the sizes and scales a hub is drawn at (shrunk too), placed on whole points and
// between them. From the same kept blur, within a level (each piece filters it up from its own corner);
// against the arcs sampled every half degree and blurred inside the picture, within two levels (that
// blur meets the quarter-size grid apart from a kept one).
TEST(DuziChromeCentrePicture, TheLightInPiecesIsTheLightInOnePicture)
{
    for (const double side : {168.0, 256.0, 300.0, 364.0, 420.0, 501.0})
        for (const double scale : {0.5, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
            for (const double t : {0.0, 13.25, 59.9}) {
                SCOPED_TRACE(::testing::Message() << "side " << side << " scale " << scale << " at " << t);
                DuziDesignFrame frame;
                frame.environment.date = t;
                const Layer light = duziChromeLivingLight(side, frame).layer;
                const GroupLayer& pieces = *light.group();
                if (pieces.children.size() == 1) {
                    EXPECT_LT(side, 300) << "only a small light is one picture";
                    continue;
                }
                ASSERT_GE(pieces.children.size(), 2u);
                GroupLayer mask;
                mask.children.push_back(ShapeLayer{duziChromeBandPath({0, 0, side, side}), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
                const GroupLayer kept = *pieces.children.at(0).group()->children.at(0).group();
                GroupLayer blurred = kept;
                blurred.key.clear();
                GroupLayer whole;
                whole.key = "chromeLivingLight.whole";
                whole.mask = std::make_shared<const Layer>(std::move(mask));
                whole.blendMode = BlendMode::plusLighter;
                whole.opacity = 0.62;
                whole.children = {blurred};
                for (const Vec2 at : {Vec2{0, 0}, Vec2{0.3, 0.55}}) {
                    const auto picture = [&](const Layer& layer) {
                        LayerTree tree;
                        tree.size = {side + 1, side + 1};
                        tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side + 1, side + 1}), Fill(Rgba{0.5, 0.5, 0.5, 1}), std::nullopt});
                        GroupLayer placed;
                        placed.transform = AffineTransform::translation(at.x, at.y);
                        placed.children.push_back(layer);
                        tree.layers.push_back(std::move(placed));
                        return LayerRenderer().renderImage(tree, scale);
                    };
                    const QImage inPieces = picture(light);
                    GroupLayer wholeFromKept = whole;
                    wholeFromKept.children = {kept};
                    EXPECT_LE(test::largestChannelDifference(inPieces, picture(wholeFromKept)), 1) << "placed at " << at.x << ", " << at.y;
                    // The arcs of the light's tick sampled every half degree, blurred inside the picture.
                    blurred.children = {livingLightArcs(side, std::floor(t * 30 + 1e-4) / 30, 720)};
                    whole.children = {blurred};
                    const QImage reference = picture(whole);
                    ASSERT_EQ(inPieces.size(), reference.size());
                    EXPECT_LE(test::largestChannelDifference(inPieces, reference), 2) << "placed at " << at.x << ", " << at.y;
                    EXPECT_GT(test::largestChannelDifference(reference, picture(GroupLayer{})), 20) << "the light shows";
                }
            }
}

// The light's arcs are sampled every 2 degrees: blurred and masked as one picture and added onto a
// mid-grey ground, they must give the light sampled every half degree within a level, at the sizes and
// scales a hub is drawn at and across a minute.
TEST(DuziChromeCentrePicture, TheLightSampledEveryTwoDegreesIsTheLightSampledFiner)
{
    for (const double side : {168.0, 364.0, 501.0})
        for (const double scale : {1.0, 2.0})
            for (const double t : {0.0, 13.25, 59.9}) {
                SCOPED_TRACE(::testing::Message() << "side " << side << " scale " << scale << " at " << t);
                const auto picture = [&](int samples) {
                    GroupLayer mask;
                    mask.children.push_back(ShapeLayer{duziChromeBandPath({0, 0, side, side}), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
                    GroupLayer blurred;
                    blurred.blurRadius = 0.02 * side;
                    blurred.rasterScale = 0.25;
                    blurred.children.push_back(livingLightArcs(side, t, samples));
                    GroupLayer light;
                    light.mask = std::make_shared<const Layer>(std::move(mask));
                    light.blendMode = BlendMode::plusLighter;
                    light.opacity = 0.62;
                    light.children.push_back(std::move(blurred));
                    LayerTree tree;
                    tree.size = {side, side};
                    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.5, 0.5, 0.5, 1}), std::nullopt});
                    tree.layers.push_back(std::move(light));
                    return LayerRenderer().renderImage(tree, scale);
                };
                const QImage shown = picture(livingLightSamples);
                const QImage finer = picture(720);
                ASSERT_EQ(shown.size(), finer.size());
                EXPECT_LE(test::largestChannelDifference(shown, finer), 1);
                EXPECT_GT(test::largestChannelDifference(finer, picture(1)), 20) << "the light shows";
            }
}

} // namespace
