/*
 * Draws one frame of the mark from the canvas size and the time alone, so the same inputs give the
 * same picture. build stacks the layers from back to front: the circling light, the eight
 * segments, the middle glow and the optional symbol. The light and the segments share orbitAngle,
 * which keeps the trail in step with it, while the glow and the symbol share breath and swell
 * together.
 */
#include "settings/preview/DuziComingSoonMark.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double kPi = std::numbers::pi;

Rgba white(double alpha) { return {1, 1, 1, alpha}; }

// The gradient runs out to nothing exactly at the radius, so the disc has no visible edge, and the
// group's blend mode adds its light to what lies beneath instead of covering it.
Layer softDisc(Vec2 centre, double radius, double alpha)
{
    ShapeLayer disc;
    disc.path = Path::circle(centre, radius);
    disc.fill = RadialGradient{{{0, white(alpha)}, {1, white(0)}}, centre, 0, radius};
    GroupLayer additive;
    additive.blendMode = BlendMode::plusLighter;
    additive.children.push_back(Layer(std::move(disc)));
    return Layer(std::move(additive));
}

} // namespace

double DuziComingSoonMark::breath(double t) { return std::sin(0.8 * t); }

double DuziComingSoonMark::segmentOpacity(int i, double t)
{
    // How far the light has travelled past the segment's middle, clockwise, in [0, 2π).
    double g = std::fmod(orbitAngle(t) - (i + 0.5) * kPi / 4, 2 * kPi);
    // fmod keeps the sign of its first operand, so a segment still ahead of the light comes out
    // negative and is moved up by a full turn. For segment 0 at t = 0, -0.39 becomes 5.89 and the
    // opacity is about 0.019, against 0.358 just as the light passes.
    if (g < 0) g += 2 * kPi;
    return 0.34 * std::exp(-0.95 * g) + 0.018;
}

// Swings between 0.06 and 0.18 as breath goes from -1 to 1.
double DuziComingSoonMark::glowOpacity(double t) { return (0.5 * breath(t) + 0.5) * 0.12 + 0.06; }

// Swings between 0.5 and 0.9, so the symbol stays readable at its dimmest.
double DuziComingSoonMark::symbolOpacity(double t) { return (0.5 * breath(t) + 0.5) * 0.4 + 0.5; }

LayerTree DuziComingSoonMark::build(double width, double height, double t, std::optional<Layer> symbol)
{
    LayerTree tree;
    tree.size = {width, height};
    tree.tickInterval = 0;
    const Vec2 c{width / 2, height / 2};
    const double theta = orbitAngle(t);

    tree.layers.push_back(softDisc({c.x + 13 * std::sin(theta), c.y - 13 * std::cos(theta)}, 15, 0.14));
    for (int i = 0; i < kSegments; ++i) {
        // Taking off a quarter turn puts segment 0 just past the top, and 0.1 rad is trimmed from
        // both ends, which leaves gaps of 0.2 rad between neighbours.
        const double a = i * kPi / 4 - kPi / 2 + 0.1;
        ShapeLayer segment;
        segment.path = Path().addAnnularSector(c, 9, 17, a, a + kPi / 4 - 0.2);
        segment.fill = Fill(white(segmentOpacity(i, t)));
        tree.layers.push_back(Layer(std::move(segment)));
    }
    tree.layers.push_back(softDisc(c, 11, glowOpacity(t)));
    if (symbol) {
        GroupLayer placed;
        placed.transform = AffineTransform::translation(c.x, c.y);
        placed.opacity = symbolOpacity(t);
        placed.children.push_back(std::move(*symbol));
        tree.layers.push_back(Layer(std::move(placed)));
    }
    return tree;
}

} // namespace vorn
