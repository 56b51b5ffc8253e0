// Kept pictures drawn at a placement that holds from frame to frame are copied from a picture filtered
// to it once: the frames must be the very frames a fresh renderer draws, and a held picture must go as
// soon as its draw changes.
#include "toolkit/render/FrameDamage.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

ShapeLayer filled(Path path, Fill fill)
{
    return ShapeLayer{std::move(path), std::move(fill), std::nullopt};
}

// How a seat is drawn in a frame.
struct Seat {
    std::string key = "seat";
    double scale = 0.96;
    double turn = 0; // radians
    Vec2 at{40.37, 30.81};
    double opacity = 1;
    BlendMode blend = BlendMode::normal;
    double saturation = 1; // below one: drawn from a kept copy the compositor does not tint itself
    Rgba colour{0.9, 0.3, 0.1, 1};
};

// A backdrop, a disc sliding under the seat (so that a frame drawn in part redraws the seat's pixels),
// and the seat: a soft-edged picture kept under its key, scaled into place.
LayerTree sceneAt(int frame, const std::vector<Seat>& seats)
{
    LayerTree tree;
    tree.size = {120, 90};
    tree.layers.push_back(filled(Path::rect({0, 0, 120, 90}), LinearGradient{evenStops({{0.1, 0.2, 0.4, 1}, {0.5, 0.1, 0.3, 0.6}}), {0, 0}, {120, 90}}));
    tree.layers.push_back(filled(Path::circle({30 + 2.3 * frame, 35}, 14), Rgba{0.2, 0.8, 0.5, 0.9}));
    for (const Seat& s : seats) {
        GroupLayer seat;
        seat.key = s.key;
        seat.transform = AffineTransform::scaling(s.scale).then(AffineTransform::rotation(s.turn)).then(AffineTransform::translation(s.at.x, s.at.y));
        seat.opacity = s.opacity;
        seat.blendMode = s.blend;
        seat.saturation = s.saturation;
        seat.children.push_back(filled(Path::circle({0, 0}, 22), RadialGradient{evenStops({s.colour, Rgba{1, 1, 1, 0}}), {0, 0}, 0, 22}));
        seat.children.push_back(filled(Path::rect({-9, -3.5, 18, 7}), Rgba{1, 1, 1, 0.8}));
        tree.layers.push_back(seat);
    }
    return tree;
}

std::uint64_t differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::uint64_t(a.width()) * std::uint64_t(a.height()) + 1;
    const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied), q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::uint64_t differ = 0;
    for (int y = 0; y < p.height(); ++y) {
        const auto* r = reinterpret_cast<const QRgb*>(p.constScanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(q.constScanLine(y));
        for (int x = 0; x < p.width(); ++x)
            differ += r[x] != s[x];
    }
    return differ;
}

// The frame a renderer that has drawn nothing before draws.
QImage freshFrame(const LayerTree& tree)
{
    LayerRenderer fresh;
    return fresh.renderImage(tree, 2);
}

} // namespace

TEST(HeldPictures, ASeatHeldAtAScaleDrawsAFreshRenderersFramesFromOneFilteredCopy)
{
    // A seat held at 0.96 (a subpixel offset, its opacity changing every frame, as a glow fades in),
    // upright or turned, drawn whole and drawn into the frame before's image where it changed, over eight
    // frames: each frame is the frame a fresh renderer draws (into the same image, where it changed), and
    // from the third frame on the seat is copied from the one picture filtered to its placement then.
    struct Case {
        const char* name;
        BlendMode blend;
        double saturation;
        double turn = 0;
    };
    const Case cases[] = {
        {"source over", BlendMode::normal, 1},
        {"added light", BlendMode::plusLighter, 1},
        {"screened", BlendMode::screen, 1},
        {"desaturated, from a kept tinted copy", BlendMode::normal, 0.4},
        {"turned, source over", BlendMode::normal, 1, 0.7},
        {"turned, added light", BlendMode::plusLighter, 1, -2.1},
        {"turned, desaturated, from a kept tinted copy", BlendMode::normal, 0.4, 1.3},
    };
    for (const Case& c : cases) {
        for (const bool inPart : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPart ? ", drawn in part" : ", drawn whole"));
            LayerRenderer renderer;
            FrameDamage kept;
            QImage image;
            constexpr int kFrames = 8;
            for (int frame = 0; frame < kFrames; ++frame) {
                Seat seat;
                seat.opacity = 0.2 + 0.1 * frame;
                seat.blend = c.blend;
                seat.saturation = c.saturation;
                seat.turn = c.turn;
                const LayerTree tree = sceneAt(frame, {seat});
                QImage expected;
                if (inPart) {
                    // A fresh renderer, its rasters warmed (the damage it measures then is the same), redraws
                    // the same damage into the frame before's image.
                    expected = image;
                    expected.detach();
                    FrameDamage keptToo = kept;
                    LayerRenderer fresh;
                    fresh.warm(tree, 2);
                    fresh.renderChanged(expected, tree, 2, keptToo);
                    renderer.renderChanged(image, tree, 2, kept);
                } else {
                    expected = freshFrame(tree);
                    image = renderer.renderImage(tree, 2);
                }
                EXPECT_EQ(differingPixels(image, expected), 0u) << "frame " << frame;
            }
            const LayerRenderer::Statistics s = renderer.statistics();
            EXPECT_EQ(s.heldMade, 1u);
            EXPECT_EQ(s.heldDraws, std::uint64_t(kFrames - 2));
            EXPECT_EQ(s.heldPictures, 1u);
        }
    }
}

TEST(HeldPictures, AHeldPictureGoesWhenItsDrawChanges)
{
    // Four frames hold a seat (the third and fourth copy it); then its draw changes in one way. The
    // changed frame filters afresh and is a fresh renderer's frame; by the next frame the old picture is
    // gone: a seat that holds its new draw is held again from its third frame, one that is gone holds
    // nothing.
    struct Case {
        const char* name;
        Seat changed;
        bool drawn = true;
    };
    Seat scaled, turned, nudged, recoloured, renamed;
    scaled.scale = 0.961;
    turned.turn = 0.01;
    nudged.at.x += 0.25; // moved by a part of a pixel: other filter weights
    recoloured.colour = Rgba{0.2, 0.4, 0.9, 1};
    renamed.key = "another seat";
    const Case cases[] = {
        {"scaled", scaled},
        {"turned", turned},
        {"moved by a part of a pixel", nudged},
        {"content changed under its key", recoloured},
        {"drawn under another key", renamed},
        {"gone", Seat{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerRenderer renderer;
        const auto draw = [&](int frame, const Seat& seat, bool drawn) {
            const LayerTree tree = sceneAt(frame, drawn ? std::vector<Seat>{seat} : std::vector<Seat>{});
            EXPECT_EQ(differingPixels(renderer.renderImage(tree, 2), freshFrame(tree)), 0u) << "frame " << frame;
        };
        for (int frame = 0; frame < 4; ++frame)
            draw(frame, Seat{}, true);
        ASSERT_EQ(renderer.statistics().heldDraws, 2u);
        ASSERT_EQ(renderer.statistics().heldPictures, 1u);
        draw(4, c.changed, c.drawn);
        EXPECT_EQ(renderer.statistics().heldDraws, 2u) << "the changed draw copies nothing";
        draw(5, c.changed, c.drawn);
        EXPECT_EQ(renderer.statistics().heldPictures, 0u);
        draw(6, c.changed, c.drawn);
        const LayerRenderer::Statistics s = renderer.statistics();
        EXPECT_EQ(s.heldPictures, c.drawn ? 1u : 0u);
        EXPECT_EQ(s.heldMade, c.drawn ? 2u : 1u);
        EXPECT_EQ(s.heldDraws, c.drawn ? 3u : 2u);
        if (!c.drawn) {
            EXPECT_EQ(s.heldBytes, 0u);
        }
    }
}

TEST(HeldPictures, ManySeatsHeldAtOnceStayWithinTheBound)
{
    // Forty seats held at once, each a picture of its own: a frame holds them all within the renderer's
    // bound, and a frame that draws none of them lets them all go.
    std::vector<Seat> seats;
    for (int k = 0; k < 40; ++k) {
        Seat seat;
        seat.key = "seat " + std::to_string(k);
        seat.at = {10.3 + (k % 8) * 13.1, 10.7 + (k / 8) * 16.2};
        seat.scale = 0.5 + k * 0.01;
        seats.push_back(seat);
    }
    LayerRenderer renderer;
    for (int frame = 0; frame < 3; ++frame) {
        const LayerTree tree = sceneAt(frame, seats);
        EXPECT_EQ(differingPixels(renderer.renderImage(tree, 2), freshFrame(tree)), 0u) << "frame " << frame;
    }
    EXPECT_EQ(renderer.statistics().heldPictures, 40u);
    EXPECT_EQ(renderer.statistics().heldDraws, 40u); // the third frame's
    EXPECT_LT(renderer.statistics().heldBytes, std::size_t(24) << 20);
    renderer.renderImage(sceneAt(3, {}), 2);
    renderer.renderImage(sceneAt(4, {}), 2);
    EXPECT_EQ(renderer.statistics().heldPictures, 0u);
    EXPECT_EQ(renderer.statistics().heldBytes, 0u);
}
