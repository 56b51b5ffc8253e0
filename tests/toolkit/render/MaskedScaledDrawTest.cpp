#include "toolkit/render/MaskedScaledDraw.h"

#include "toolkit/render/CoverageMask.h"
#include "toolkit/render/FrameDamage.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/RasterCompositor.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace vorn;

namespace masked_scaled_draw_test {

using Kernel = RasterCompositor::Kernel;
using Blend = RasterCompositor::Blend;

std::vector<Kernel> kernelsHere()
{
    std::vector<Kernel> kernels;
    for (const Kernel kernel : {Kernel::portable, Kernel::eightWide})
        if (RasterCompositor::runs(kernel))
            kernels.push_back(kernel);
    return kernels;
}

// Soft light with clear, faint, opaque and coloured pixels up to its edges.
QImage softLight(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = (x * 7 + y * 3) % 9 == 0 ? 0 : ((x + 2 * y) % 5 == 0 ? 255 : (x * 41 + y * 23) % 256);
            image.setPixel(x, y, qPremultiply(QColor::fromRgb((x * 53) % 256, (y * 71) % 256, 255, a).rgba()));
        }
    return image;
}

// A band's coverage: a ring, soft at its edges and wide enough to be opaque across whole vector steps,
// in alpha (white premultiplied), clear elsewhere.
QImage bandCoverage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const double centre = side / 2.0, outer = side * 0.48, inner = side * 0.2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double c = std::clamp(std::min(outer - r, r - inner) / 3, 0.0, 1.0);
            const auto a = static_cast<std::uint32_t>(std::lround(c * 255));
            image.setPixel(x, y, a << 24 | a << 16 | a << 8 | a);
        }
    return image;
}

QImage underlay(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qPremultiply(QColor::fromRgb((x * 5) % 256, (y * 3) % 256, 90, 120 + (x + y) % 136).rgba()));
    return image;
}

int largestChannelGap(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((a.pixel(x, y) >> shift) & 0xff) - int((b.pixel(x, y) >> shift) & 0xff)));
    return largest;
}

} // namespace masked_scaled_draw_test

using namespace masked_scaled_draw_test;

// Drawn straight onto the frame, a piece gives exactly the pixels of drawing the light scaled (or copied)
// into a clear piece picture, cutting that by the mask and compositing it: across scales, fractional
// placements, opacities, both blends, clips in several pieces and past the frame's edges, with either kernel.
TEST(MaskedScaledDraw, GivesThePixelsOfDrawingCuttingAndCompositingAPiece)
{
    const QImage picture = softLight(23, 19);
    const QImage mask = bandCoverage(60);
    const RasterCompositor::Rows maskRows = RasterCompositor::nonZeroRows(mask);
    struct Case {
        const char* name;
        QTransform toPiece;
        QRect part;
        QPoint maskOffset;
        QRect piece; // in the frame
        double scaledOpacity, opacity;
        Blend blend;
        std::vector<QRect> clips;
    };
    const QRect frame(0, 0, 90, 70);
    const std::vector<QRect> whole{frame};
    const std::vector<QRect> pieces{{0, 0, 40, 30}, {40, 0, 50, 30}, {5, 30, 60, 17}, {0, 50, 90, 20}};
    const Case cases[] = {
        {"four times, added", QTransform::fromScale(4, 4).translate(-0.6, -1.2), QRect(1, 1, 20, 16), {2, -1}, {10, 6, 64, 60}, 1, 0.62, Blend::plus, whole},
        {"four times, over", QTransform::fromScale(4, 4).translate(-0.6, -1.2), QRect(1, 1, 20, 16), {2, -1}, {10, 6, 64, 60}, 1, 0.62, Blend::sourceOver, whole},
        {"twice, fractions, faded light", QTransform(2, 0, 0, 2.5, 3.3, -2.7), QRect(0, 0, 23, 19), {-3, 4}, {20, 3, 58, 62}, 0.8, 0.4, Blend::plus, whole},
        {"whole opacity, over", QTransform(3, 0, 0, 3, -5.25, 1.5), QRect(2, 0, 19, 19), {0, 0}, {12, 8, 62, 62}, 1, 1, Blend::sourceOver, whole},
        {"whole opacity, added", QTransform(3, 0, 0, 3, -5.25, 1.5), QRect(2, 0, 19, 19), {0, 0}, {12, 8, 62, 62}, 1, 1, Blend::plus, whole},
        {"faded light at whole opacity", QTransform(3, 0, 0, 3, -5.25, 1.5), QRect(2, 0, 19, 19), {0, 0}, {12, 8, 62, 62}, 0.7, 1, Blend::plus, whole},
        {"near one, three-quarters", QTransform(1.25, 0, 0, 0.75, 0.4, 0.1), QRect(0, 0, 23, 19), {1, 1}, {5, 5, 40, 40}, 0.5, 0.9, Blend::sourceOver, whole},
        {"in several clips", QTransform::fromScale(4, 4).translate(-0.3, -0.9), QRect(0, 0, 23, 19), {1, 2}, {8, 4, 64, 64}, 1, 0.62, Blend::plus, pieces},
        {"past the frame's edges", QTransform::fromScale(4, 4).translate(-0.3, -0.9), QRect(0, 0, 23, 19), {-4, -6}, {-20, -15, 64, 64}, 1, 0.62, Blend::plus, pieces},
        {"past the right and bottom", QTransform::fromScale(3.5, 4), QRect(0, 0, 23, 19), {0, 3}, {50, 30, 70, 70}, 0.9, 0.7, Blend::sourceOver, whole},
        {"copied, faded, over", QTransform::fromTranslate(3, -2), QRect(1, 1, 20, 16), {-20, -25}, {20, 20, 30, 24}, 0.7, 0.8, Blend::sourceOver, whole},
        {"copied whole, added, in clips", QTransform::fromTranslate(-4, 5), QRect(0, 0, 23, 19), {-30, -30}, {30, 10, 30, 30}, 1, 0.62, Blend::plus, pieces},
        {"copied past the frame's edges", QTransform::fromTranslate(2, 1), QRect(0, 0, 23, 19), {-30, -35}, {-5, -6, 30, 30}, 0.9, 1, Blend::sourceOver, whole},
    };
    for (const Case& c : cases)
        for (const Kernel kernel : kernelsHere()) {
            SCOPED_TRACE(std::string(c.name) + (kernel == Kernel::portable ? ", plain loop" : ", eight wide"));
            QImage expected = underlay(frame.width(), frame.height());
            QImage drawn = expected.copy();
            QImage piece(c.piece.size(), QImage::Format_ARGB32_Premultiplied);
            piece.fill(0);
            ASSERT_TRUE(RasterCompositor::draw(piece, piece.rect(), picture, c.part, c.toPiece, c.scaledOpacity, kernel));
            keepWhereCovered(piece, mask, c.maskOffset);
            ASSERT_TRUE(RasterCompositor::draw(expected, c.clips, piece, piece.rect(), QTransform::fromTranslate(c.piece.x(), c.piece.y()),
                                               c.opacity, kernel, nullptr, nullptr, c.blend));
            ASSERT_TRUE(MaskedScaledDraw::draw(drawn, c.clips, c.piece, {&picture, c.part, c.toPiece, c.scaledOpacity},
                                               {&mask, c.maskOffset, &maskRows}, c.opacity, c.blend, kernel));
            EXPECT_EQ(largestChannelGap(drawn, expected), 0);
            // Without the mask's stretches, every column is visited: the same.
            QImage visited = underlay(frame.width(), frame.height());
            ASSERT_TRUE(MaskedScaledDraw::draw(visited, c.clips, c.piece, {&picture, c.part, c.toPiece, c.scaledOpacity},
                                               {&mask, c.maskOffset, nullptr}, c.opacity, c.blend, kernel));
            EXPECT_EQ(largestChannelGap(visited, expected), 0);
        }
}

// What it does not draw it refuses with the frame untouched, and a mask of nothing draws nothing.
TEST(MaskedScaledDraw, RefusesWhatTheCompositorWouldNotFilterAndLeavesTheFrame)
{
    const QImage picture = softLight(12, 12);
    const QImage mask = bandCoverage(40);
    const QImage before = underlay(50, 50);
    struct Case {
        const char* name;
        QTransform toPiece;
        Blend blend;
        bool drawn;
    };
    const Case cases[] = {
        {"moved between pixels", QTransform::fromTranslate(2.5, 3), Blend::plus, false},
        {"turned", QTransform().rotate(30).scale(3, 3), Blend::plus, false},
        {"mirrored", QTransform::fromScale(-3, 3), Blend::plus, false},
        {"shrunk past half", QTransform::fromScale(0.4, 2), Blend::plus, false},
        {"screened", QTransform::fromScale(3, 3), Blend::screen, false},
        {"not finite", QTransform(std::nan(""), 0, 0, 3, 0, 0), Blend::plus, false},
        {"scaled", QTransform::fromScale(3, 3), Blend::plus, true},
        {"moved by whole pixels", QTransform::fromTranslate(2, 3), Blend::plus, true},
    };
    const std::vector<QRect> clips{QRect(0, 0, 50, 50)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage frame = before.copy();
        EXPECT_EQ(MaskedScaledDraw::draw(frame, clips, QRect(2, 2, 40, 40), {&picture, picture.rect(), c.toPiece, 1}, {&mask, {}, nullptr},
                                         1, c.blend),
                  c.drawn);
        EXPECT_EQ(frame == before, !c.drawn);
    }
    QImage frame = before.copy();
    const QImage nothing;
    EXPECT_TRUE(MaskedScaledDraw::draw(frame, clips, QRect(2, 2, 40, 40), {&picture, picture.rect(), QTransform::fromScale(3, 3), 1},
                                       {&nothing, {}, nullptr}, 1, Blend::plus));
    EXPECT_EQ(frame, before);
}

namespace masked_scaled_draw_test {

// A piece of soft light as a launcher's bezel lights its band: a kept blurred light drawn small and
// scaled up, cut by a kept band, added or laid over what is beneath at an opacity.
struct LightPiece {
    double lightShare = 0.25;
    double blur = 2;
    AffineTransform lightMove;
    AffineTransform maskMove;
    AffineTransform pieceMove;
    double opacity = 0.62;
    double lightOpacity = 1;
    BlendMode blend = BlendMode::plusLighter;
    bool steadyMask = false; // the band beside a clear area that holds the piece's size as it slides
};

GroupLayer pieceLayer(const LightPiece& p, bool throughPicture)
{
    GroupLayer lit;
    lit.key = "light";
    lit.blurRadius = p.blur;
    lit.rasterScale = p.lightShare;
    lit.opacity = p.lightOpacity;
    lit.transform = p.lightMove;
    lit.children.push_back(ShapeLayer{Path::rect({0, 0, 60, 60}),
                                      Fill(AngularGradient{evenStops({Rgba{1, 1, 1, 0.9}, Rgba{1, 0.8, 0.6, 0.1}, Rgba{1, 1, 1, 0.9}}), {30, 30}, 0, 6.28}),
                                      std::nullopt});
    GroupLayer cut;
    cut.key = "band";
    cut.transform = p.maskMove;
    cut.clip = Path::rect({30, 0, 30, 60});
    cut.children.push_back(ShapeLayer{Path::annulus({30, 30}, 20, 27), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    GroupLayer piece;
    piece.key = "piece";
    if (p.steadyMask) {
        GroupLayer steady;
        steady.children.push_back(cut);
        steady.children.push_back(ShapeLayer{Path::rect({-10, -10, 80, 80}), Fill(Rgba{1, 1, 1, 0}), std::nullopt});
        piece.mask = std::make_shared<const Layer>(steady);
    } else {
        piece.mask = std::make_shared<const Layer>(cut);
    }
    piece.blendMode = p.blend;
    piece.opacity = p.opacity;
    piece.transform = p.pieceMove;
    if (throughPicture) {
        // One plain group deeper: the same pixels, but no longer a group showing one kept picture, so
        // the piece is drawn into its own picture and composited.
        GroupLayer holder;
        holder.children.push_back(lit);
        piece.children.push_back(holder);
    } else {
        piece.children.push_back(lit);
    }
    return piece;
}

LayerTree pieceTree(const LightPiece& p, bool throughPicture, double markX = -100)
{
    LayerTree tree;
    tree.size = {70, 60};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 70, 60}),
                                     Fill(LinearGradient{evenStops({Rgba{0.1, 0.2, 0.5, 0.9}, Rgba{0.6, 0.3, 0.1, 0.6}}), {0, 0}, {70, 60}}),
                                     std::nullopt});
    tree.layers.push_back(pieceLayer(p, throughPicture));
    tree.layers.push_back(ShapeLayer{Path::circle({markX, 30}, 6), Fill(Rgba{0.9, 0.9, 0.2, 1}), std::nullopt});
    return tree;
}

} // namespace masked_scaled_draw_test

using namespace masked_scaled_draw_test;

// A ring's piece of light drawn straight onto the frame is the frame its own picture gives, on the
// first frame and drawn again from the kept light and band. A light scaled up never makes that picture;
// one copied at the picture's pixels makes it once its content holds from one frame to the next.
TEST(MaskedScaledDraw, APieceOfLightDrawsTheFrameItsOwnPictureGives)
{
    enum Drawn { alwaysStraight, straightWhileChanging, throughItsPicture };
    struct Case {
        const char* name;
        LightPiece piece;
        Drawn drawn;
    };
    const auto with = [](auto change) {
        LightPiece p;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"added", LightPiece{}, alwaysStraight},
        {"laid over", with([](LightPiece& p) { p.blend = BlendMode::normal; }), alwaysStraight},
        {"whole opacity", with([](LightPiece& p) { p.opacity = 1; }), alwaysStraight},
        {"faded light", with([](LightPiece& p) { p.lightOpacity = 0.7; }), alwaysStraight},
        {"light and mask moved by fractions",
         with([](LightPiece& p) {
             p.lightMove = AffineTransform::translation(0.37, -1.3);
             p.maskMove = AffineTransform::translation(1.6, 0.45);
         }),
         alwaysStraight},
        {"piece moved by fractions", with([](LightPiece& p) { p.pieceMove = AffineTransform::translation(3.3, -2.7); }), alwaysStraight},
        {"past the frame's edges", with([](LightPiece& p) { p.pieceMove = AffineTransform::translation(24, -15); }), alwaysStraight},
        {"light at half share, unblurred", with([](LightPiece& p) { p.lightShare = 0.5, p.blur = 0; }), alwaysStraight},
        {"light at full share", with([](LightPiece& p) { p.lightShare = 1, p.blur = 0; }), straightWhileChanging},
        {"light at full share, faded, band beside a clear area",
         with([](LightPiece& p) {
             p.lightShare = 1, p.blur = 0, p.lightOpacity = 0.55, p.steadyMask = true;
             p.maskMove = AffineTransform::translation(1.6, 0.45);
         }),
         straightWhileChanging},
        {"band beside a clear area", with([](LightPiece& p) { p.steadyMask = true; }), alwaysStraight},
        {"light at full share between pixels",
         with([](LightPiece& p) {
             p.lightShare = 1, p.blur = 0;
             p.lightMove = AffineTransform::translation(0.37, -1.3);
         }),
         throughItsPicture},
    };
    for (const Case& c : cases)
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            LayerRenderer straight, pictured;
            const QImage frame = straight.renderImage(pieceTree(c.piece, false), scale);
            EXPECT_EQ(frame, pictured.renderImage(pieceTree(c.piece, true), scale));
            EXPECT_EQ(frame, straight.renderImage(pieceTree(c.piece, false), scale));
            // The light and the band are kept; the piece's own picture only when drawn through it, or, copied,
            // on the second frame, which finds it unchanged.
            const std::uint64_t kept = pictured.statistics().rasterised;
            EXPECT_EQ(straight.statistics().rasterised, c.drawn == alwaysStraight ? kept - 1 : kept);
        }
}

// Frames redrawn in part (a mark moving across the piece) are the frames drawn whole through the piece's
// own picture.
TEST(MaskedScaledDraw, APieceRedrawnInPartMatchesTheWholeFrame)
{
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        LightPiece p;
        p.pieceMove = AffineTransform::translation(2.5, 1.25);
        LayerRenderer damaged, whole;
        FrameDamage kept;
        QImage image;
        for (int frame = 0; frame < 8; ++frame) {
            const double markX = 5 + 8.5 * frame;
            const FrameDamage::Change change = damaged.renderChanged(image, pieceTree(p, false, markX), scale, kept);
            EXPECT_TRUE(frame == 0 || !change.whole);
            // Within a level, as any frame redrawn in part is: the backdrop's gradient, cut to the damage,
            // may round a pixel apart from the whole one (the piece drawn through its picture does the same).
            EXPECT_LE(largestChannelGap(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                        whole.renderImage(pieceTree(p, true, markX), scale).convertToFormat(QImage::Format_ARGB32_Premultiplied)),
                      1)
                << "frame " << frame;
        }
    }
}
