// The picture behind the ring is kept once at the drawing scale and copied by every piece that shows it:
// the pieces draw what they drew when each scaled the picture itself, and a new capture scales it once.
#include "duzi/designs/pieces/DuziMaterials.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vorn;

namespace {

// Stripes over a gradient: a picture misplaced by a pixel, scaled wrongly or left from another capture shows.
std::shared_ptr<const DuziMaterialBackdrop> stripedCapture(QColor a, QColor b)
{
    QImage picture(320, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 320, 320);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(picture.rect(), gradient);
    for (int x = 0; x < 320; x += 48) painter.fillRect(x, 0, 16, 320, QColor(20, 200, 90));
    painter.end();
    return duziPrepareBackdrop(picture, {160, 160});
}

// The pieces as the materials drew them before they shared a kept picture: each scales the image itself.
Layer scaledByEachPiece(const Layer& material)
{
    const GroupLayer* group = material.group();
    if (!group) return material;
    GroupLayer plain = *group;
    for (Layer& child : plain.children) {
        const GroupLayer* kept = child.group();
        if (!kept || kept->key.empty() || kept->children.size() != 1) continue;
        ImageLayer image = std::get<ImageLayer>(kept->children.front().node);
        image.frame.x += kept->transform.tx;
        image.frame.y += kept->transform.ty;
        child = Layer(std::move(image));
    }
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
        own.layers.push_back(scaledByEachPiece(material));
        // Each piece kept apart, as a seat's lifted picture is.
        GroupLayer piece;
        piece.key = "piece" + std::to_string(n++);
        piece.children.push_back(std::move(material));
        shared.layers.push_back(std::move(piece));
    }
    return {renderer.renderImage(shared, scale), LayerRenderer().renderImage(own, scale)};
}

int worstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                              std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

TEST(DuziKeptBackdropPicture, PiecesDrawWhatTheyDrewScalingThePictureEachAndANewCaptureIsScaledOnce)
{
    const auto orange = stripedCapture(QColor(230, 110, 30), QColor(120, 40, 20));
    const auto blue = stripedCapture(QColor(30, 100, 230), QColor(10, 20, 90));
    const struct {
        Vec2 origin;
        double scale;
        int bound; // levels
    } cases[] = {
        // On whole pixels the copy is exact.
        {{0, 0}, 1, 0},
        {{-6, 4}, 2, 0},
        {{-37, -41}, 1, 0},
        // Off the pixel grid the copy is filtered once more: the picture is blurred, so that moves its
        // levels by two at most (three allowed).
        {{-6.5, 4.25}, 1, 3},
        {{-6.3, 4.6}, 1.5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y << " scale " << c.scale);
        LayerRenderer renderer;
        const std::uint64_t before = renderer.statistics().rasterised;
        const Drawn first = drawPieces(renderer, orange, c.origin, c.scale);
        EXPECT_LE(worstDifference(first.shared, first.own), c.bound);
        EXPECT_EQ(renderer.statistics().rasterised - before, std::size(pieceShapes) + 1) << "one picture for every piece";

        const std::uint64_t again = renderer.statistics().rasterised;
        const Drawn other = drawPieces(renderer, blue, c.origin, c.scale);
        EXPECT_LE(worstDifference(other.shared, other.own), c.bound) << "nothing of the last capture is left";
        EXPECT_EQ(renderer.statistics().rasterised - again, std::size(pieceShapes) + 1);
        EXPECT_GT(worstDifference(first.shared, other.shared), 60) << "the new capture shows";
    }
}
