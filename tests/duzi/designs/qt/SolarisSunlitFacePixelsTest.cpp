// The lit face turns only its line and its lit side to the sun; its glow rings, circles about the moon,
// are composited unturned. Against the face drawn the plain way (its line, rings and lit side one picture
// at the face's opacity, turned as a whole), each pixel stays within its 3×3 neighbourhood's range in
// the faster drawing, at any turn, lit level and strength: within three levels (rounding) where
// nothing turns, and within a few levels where the plain drawing's resampling dims the glow.
#include "NeighbourhoodBound.h"

#include "duzi/designs/pieces/SolarisSunlitFace.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

constexpr double kSide = 150;
constexpr Vec2 kMoon{74.3, 76.6}; // off the pixel grid, as a moving moon is

SolarisSunlitFace amberFace(double strength, double facing)
{
    SolarisSunlitFace face;
    face.radius = 15.75;
    face.scale = 1;
    face.colour = {1, 0.72, 0.35, 1};
    face.strength = strength;
    face.lit = true;
    face.orbit = 120;
    face.sunRadius = 48;
    face.identity = "pixels";
    face.facing = facing;
    return face;
}

// The part whose key ends in `suffix`, its turn and opacity taken off.
std::optional<GroupLayer> part(const Layer& face, const std::string& suffix)
{
    for (const Layer& child : face.group()->children) {
        const GroupLayer* g = child.group();
        if (!g || g->key.size() < suffix.size() || g->key.compare(g->key.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        GroupLayer bare = *g;
        if (suffix != "|rings") bare.transform = {};
        bare.opacity = 1;
        return bare;
    }
    return std::nullopt;
}

// The face drawn the plain way: the line, the rings and the lit side in one kept picture at the face's
// opacity, turned to the sun as a whole, with the far line beside it turned alike.
Layer turnedAsOne(const Layer& face, const SolarisSunlitFace& f, double opacity)
{
    GroupLayer whole;
    for (const char* suffix : {"|line", "|rings", "|still"})
        if (auto g = part(face, suffix)) whole.children.push_back(std::move(*g));
    whole.key = "plain.face";
    whole.opacity = opacity;
    GroupLayer turned;
    turned.transform = AffineTransform::rotationAbout({f.radius, f.radius}, f.facing);
    turned.children.push_back(std::move(whole));
    if (auto far = part(face, "|farLine")) {
        far->opacity = opacity;
        turned.children.push_back(std::move(*far));
    }
    return turned;
}

QImage render(Layer face, Rgba ground)
{
    GroupLayer placed;
    placed.transform = AffineTransform::translation(kMoon.x - 15.75, kMoon.y - 15.75);
    placed.children.push_back(std::move(face));
    LayerTree tree;
    tree.size = {kSide, kSide};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, kSide, kSide}), Fill(ground), std::nullopt});
    tree.layers.push_back(ShapeLayer{Path::circle(kMoon, 15.75), Fill(Rgba{0.35, 0.37, 0.42, 1}), std::nullopt});
    tree.layers.push_back(std::move(placed));
    return LayerRenderer().renderImage(tree, 2);
}

} // namespace

TEST(SolarisSunlitFacePixels, UnturnedRingsStayWithinTheTurnedFacesNeighbourhood)
{
    // Full strength (a dark paint's), the gallery's, a light paint's; lit, and half way through the fade.
    const double strengths[] = {1, 0.9, 0.71};
    const double levels[] = {1, 0.5};
    const double turns[] = {0, 0.3, std::numbers::pi / 4, 2.0, std::numbers::pi + 0.7, -1.1};
    const Rgba grounds[] = {{0.08, 0.08, 0.1, 1}, {0.93, 0.92, 0.9, 1}};
    int worst = 0;
    for (const double strength : strengths)
        for (const double level : levels)
            for (const double turn : turns)
                for (const Rgba& ground : grounds) {
                    const SolarisSunlitFace f = amberFace(strength, turn);
                    const Layer face = solarisSunlitFaceLayer(f, level);
                    const QImage apart = render(face, ground);
                    const QImage plain = render(turnedAsOne(face, f, strength * level), ground);
                    const test::NeighbourhoodBound bound = test::outsideNeighbourhood(plain, apart, 2);
                    worst = std::max(worst, bound.worst);
                    // Unturned, nothing is resampled differently: the same pixels but for rounding.
                    if (turn == 0 && level == 1) EXPECT_LE(bound.worst, 3) << strength << " " << ground.red;
                }
    // Turned, the plain face's glow is dimmed by its resampling (by up to about six levels where it is
    // brightest), which the unturned rings are spared; the fade's separate opacities differ as little.
    EXPECT_LE(worst, 6);
}

