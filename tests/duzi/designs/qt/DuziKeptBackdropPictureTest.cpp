// The picture behind the ring is kept once at the drawing scale, under its tint, and copied by every
// piece that shows it: the pieces draw what they drew when each scaled the picture and filled its tint
// itself (but for their rims, within a bound), and a new capture makes it once.
#include "duzi/designs/pieces/DuziMaterials.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "StripedBackdrop.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vorn;

namespace {


// A piece as the materials drew it before they shared a kept picture: the piece scales the image
// itself and fills its tint in its shape, both under its clip.
Layer scaledByThePiece(const Layer& material, const Path& shape)
{
    const GroupLayer* group = material.group();
    if (!group) return material;
    GroupLayer plain = *group;
    bool tinted = false;
    for (Layer& child : plain.children) {
        const GroupLayer* kept = child.group();
        if (!kept || kept->key.empty()) continue;
        tinted = kept->children.size() > 1;
        ImageLayer image = std::get<ImageLayer>(kept->children.front().node);
        image.frame.x += kept->transform.tx;
        image.frame.y += kept->transform.ty;
        child = Layer(std::move(image));
    }
    if (const auto tint = duziMaterialLook(DuziMaterial::ultraThin, DuziColourScheme::dark).tint; tint && tinted)
        plain.children.push_back(ShapeLayer{shape, Fill(*tint), std::nullopt});
    return plain;
}

const Path pieceShapes[] = {Path::circle({40, 40}, 30), Path::circle({120, 50}, 24), Path::roundedRect({20, 100, 120, 40}, 12)};

struct Drawn {
    QImage shared;
    QImage own;
};

Drawn drawPieces(LayerRenderer& renderer, const std::shared_ptr<const DuziMaterialBackdrop>& backdrop, Vec2 origin, double scale)
{
    DuziDesignEnvironment environment;
    environment.materials = backdrop;
    environment.backdropOrigin = origin;
    LayerTree shared, own;
    shared.size = own.size = {160, 160};
    int n = 0;
    for (const Path& shape : pieceShapes) {
        Layer material = duziMaterialLayer(DuziMaterial::ultraThin, shape, DuziColourScheme::dark, environment);
        own.layers.push_back(scaledByThePiece(material, shape));
        // Each piece kept apart, as a seat's lifted picture is.
        GroupLayer piece;
        piece.key = "piece" + std::to_string(n++);
        piece.children.push_back(std::move(material));
        shared.layers.push_back(std::move(piece));
    }
    return {renderer.renderImage(shared, scale), LayerRenderer().renderImage(own, scale)};
}

struct BackdropDifference {
    int inside = 0; // the worst difference where no piece's rim passes
    int rim = 0;    // the worst on a rim
    int rimPixels = 0;
};

// Rim pixels are those where a piece's clip covers part of the pixel (the same clip drawn alone).
BackdropDifference differenceOf(const QImage& a, const QImage& b, const QImage& coverage)
{
    BackdropDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                        std::abs(qAlpha(p) - qAlpha(q))});
            const int covered = qAlpha(coverage.pixel(x, y));
            if (covered > 0 && covered < 255) {
                d.rim = std::max(d.rim, worst);
                ++d.rimPixels;
            } else {
                d.inside = std::max(d.inside, worst);
            }
        }
    return d;
}

QImage piecesCoverage(double scale)
{
    LayerTree tree;
    tree.size = {160, 160};
    for (const Path& shape : pieceShapes) tree.layers.push_back(ShapeLayer{shape, Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    return LayerRenderer().renderImage(tree, scale);
}

} // namespace

TEST(DuziKeptBackdropPicture, PiecesDrawWhatTheyDrewTintingThePictureEachAndANewCaptureIsMadeOnce)
{
    const auto orange = test::stripedBackdrop(QColor(230, 110, 30), QColor(120, 40, 20), 320);
    const auto blue = test::stripedBackdrop(QColor(30, 100, 230), QColor(10, 20, 90), 320);
    // On a piece's rim (pixels its clip covers in part) the tint, now laid over the whole picture, is cut
    // by the clip once where it was cut by its own shape and the clip: it differs there by at most
    // coverage × (1 − coverage) × its alpha (0.45) × 255, under 29 levels.
    constexpr int kRimBound = 29;
    const struct {
        Vec2 origin;
        double scale;
        int bound;    // levels
        int pictures; // kept pictures: tinted, and untinted for pieces reaching past the picture
    } cases[] = {
        // On whole pixels the copy is exact.
        {{0, 0}, 1, 0, 1},
        {{-6, 4}, 2, 0, 1},
        {{-37, -41}, 1, 0, 2}, // two pieces reach past the picture: they fill their tint themselves
        // Off the pixel grid the copy is filtered once more: the picture is blurred, so that moves its
        // levels by two at most (three allowed).
        {{-6.5, 4.25}, 1, 3, 1},
        {{-6.3, 4.6}, 1.5, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "origin " << c.origin.x << "," << c.origin.y << " scale " << c.scale);
        LayerRenderer renderer;
        const std::uint64_t before = renderer.statistics().rasterised;
        const QImage coverage = piecesCoverage(c.scale);
        const Drawn first = drawPieces(renderer, orange, c.origin, c.scale);
        const BackdropDifference d = differenceOf(first.shared, first.own, coverage);
        EXPECT_LE(d.inside, c.bound);
        EXPECT_LE(d.rim, kRimBound) << d.rimPixels << " rim pixels";
        EXPECT_EQ(renderer.statistics().rasterised - before, std::size(pieceShapes) + c.pictures) << "one picture for every piece";

        const std::uint64_t again = renderer.statistics().rasterised;
        const Drawn other = drawPieces(renderer, blue, c.origin, c.scale);
        const BackdropDifference o = differenceOf(other.shared, other.own, coverage);
        EXPECT_LE(o.inside, c.bound) << "nothing of the last capture is left";
        EXPECT_LE(o.rim, kRimBound);
        EXPECT_EQ(renderer.statistics().rasterised - again, std::size(pieceShapes) + c.pictures);
        EXPECT_GT(differenceOf(first.shared, other.shared, coverage).inside, 60) << "the new capture shows";
    }
}
