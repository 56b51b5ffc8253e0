// Redrawing only what changed: the diff of two frames' draw units, and frames drawn into the image of
// the frame before that must equal the same trees drawn whole.
#include "DesignScenes.h"
#include "OrnamentScenes.h"
#include "SignatureScenes.h"
#include "ImageDifference.h"
#include "model/DuziCaseNames.h"
#include "toolkit/render/FrameDamage.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

using namespace vorn;

namespace {

ShapeLayer filled(Path path, Rgba colour)
{
    return ShapeLayer{std::move(path), Fill{colour}, std::nullopt};
}

LayerTree treeOf(double w, double h, std::vector<Layer> layers)
{
    LayerTree tree;
    tree.size = {w, h};
    tree.layers = std::move(layers);
    return tree;
}

// The largest difference of any channel of any pixel (premultiplied, 0…255), and how many pixels differ.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    if (a.size() != b.size())
        return {256, a.width() * a.height()};
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] == q[x])
                continue;
            ++d.pixels;
            for (int shift : {0, 8, 16, 24})
                d.largest = std::max(d.largest, std::abs(int((p[x] >> shift) & 0xff) - int((q[x] >> shift) & 0xff)));
        }
    }
    return d;
}

// Draws `frames` trees one after the other into one kept image and checks each against the same tree
// drawn whole by a renderer of its own. Returns the share of frames that were redrawn in part.
double expectDamagedFramesMatch(const std::string& name, int frames, const std::function<LayerTree(int)>& treeAt,
                                double scale, std::size_t cacheBytes = std::size_t(128) << 20)
{
    LayerRenderer damaged(cacheBytes), whole;
    FrameDamage kept;
    QImage image;
    int partial = 0;
    for (int i = 0; i < frames; ++i) {
        LayerTree tree = treeAt(i);
        const QImage expected = whole.renderImage(tree, scale);
        const FrameDamage::Change change = damaged.renderChanged(image, std::move(tree), scale, kept);
        partial += change.whole ? 0 : 1;
        const Difference d = difference(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                        expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Within a level: a kept picture composited from a clipped row's first pixel may round that pixel
        // as the compositor's plain loop does instead of its wide steps (a level at most); all else is equal.
        EXPECT_LE(d.largest, 1) << name << " frame " << i << ": " << d.pixels << " pixels differ";
        if (d.largest > 1)
            break;
        EXPECT_EQ(image.devicePixelRatio(), scale);
    }
    return frames > 1 ? double(partial) / (frames - 1) : 0;
}

// A small scene whose parts change one at a time over the frames: a disc sliding, a keyed (scaled)
// picture moving and fading, a group lit by an additive blend over what moves beneath it, a blurred and
// a shadowed group, an erasing layer, a plain group opened into its children.
LayerTree sceneAt(int frame)
{
    std::vector<Layer> layers;
    layers.push_back(filled(Path::rect({0, 0, 160, 120}), Rgba{0.1, 0.1, 0.2, 0.8}));
    layers.push_back(filled(Path::circle({20 + 3.3 * frame, 30}, 12), Rgba{1, 0.5, 0, 1}));

    GroupLayer kept;
    kept.key = "badge";
    kept.transform = AffineTransform::scaling(1.2).then(AffineTransform::translation(60 + (frame / 3) * 2.5, 50));
    kept.opacity = frame % 4 == 0 ? 0.6 : 1;
    kept.children.push_back(filled(Path::circle({10, 10}, 10), Rgba{0.2, 0.8, 0.4, 1}));
    layers.push_back(kept);

    GroupLayer light;
    light.blendMode = BlendMode::plusLighter;
    light.opacity = 0.7;
    light.children.push_back(filled(Path::rect({40, 20, 50, 30}), Rgba{0.3, 0.2, 0.1, 1}));
    layers.push_back(light);

    GroupLayer soft;
    soft.blurRadius = 3;
    soft.children.push_back(filled(Path::rect({110, 10.0 + frame % 5, 20, 20}), Rgba{1, 1, 1, 1}));
    layers.push_back(soft);

    GroupLayer shadowed;
    shadowed.shadow = Shadow{Rgba{0, 0, 0, 0.6}, 4, {3, 3}};
    shadowed.children.push_back(filled(Path::rect({120, 70, 20, 20}), frame % 6 < 3 ? Rgba{0.9, 0.2, 0.2, 1} : Rgba{0.2, 0.2, 0.9, 1}));
    layers.push_back(shadowed);

    GroupLayer eraser;
    eraser.blendMode = BlendMode::destinationOut;
    eraser.children.push_back(filled(Path::circle({frame % 7 == 0 ? 30.0 : 80.0, 100}, 8), Rgba{0, 0, 0, 1}));
    layers.push_back(eraser);

    GroupLayer row; // plain: its children are units of their own
    row.transform = AffineTransform::translation(5, 85);
    for (int k = 0; k < 5; ++k)
        row.children.push_back(filled(Path::rect({k * 14.0, 0, 10, 10}), k == frame % 5 ? Rgba{1, 1, 0, 1} : Rgba{0.4, 0.4, 0.4, 1}));
    layers.push_back(row);
    return treeOf(160, 120, std::move(layers));
}

// Every unit of the frame just drawn, drawn alone, stays inside the pixels measured for it: a unit that
// reaches further leaves stale pixels behind when it changes. Checked for each pixel with any coverage.
void expectUnitsWithinTheirPixels(const std::string& name, const FrameDamage& kept, QSize size, double scale)
{
    LayerRenderer alone;
    for (const FrameDamage::Unit& unit : kept.units()) {
        // The unit's placement, in the tree's points.
        const QTransform t = unit.device * QTransform::fromScale(1 / scale, 1 / scale);
        GroupLayer placed;
        placed.transform = AffineTransform{t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
        placed.children.push_back(*unit.layer);
        LayerTree tree;
        tree.size = {size.width() / scale, size.height() / scale};
        tree.layers.push_back(std::move(placed));
        const QImage image = alone.renderImage(tree, scale);
        const QRect drawn = test::coveredPixels(image);
        EXPECT_TRUE(drawn.isEmpty() || unit.pixels.contains(drawn))
            << name << ": a unit drew " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height()
            << " but measured " << unit.pixels.x() << "," << unit.pixels.y() << " " << unit.pixels.width() << "x"
            << unit.pixels.height();
    }
}

} // namespace

TEST(FrameDamage, TheDiffDamagesOnlyWhatChanged)
{
    const Layer disc = filled(Path::circle({10, 10}, 5), Rgba{1, 0, 0, 1});
    const Layer square = filled(Path::rect({40, 40, 10, 10}), Rgba{0, 1, 0, 1});
    const Layer sameSquare = square; // equal by value, another object
    const QSize size(100, 100);
    const auto unit = [](const Layer& layer, QRect pixels, double dx = 0) {
        return FrameDamage::Unit{&layer, QTransform::fromTranslate(dx, 0), 1, pixels};
    };

    FrameDamage damage;
    EXPECT_TRUE(damage.update({}, {unit(disc, {3, 3, 15, 15}), unit(square, {38, 38, 14, 14})}, size, 1).whole);

    // Equal by value: nothing to draw.
    FrameDamage::Change same = damage.update({}, {unit(disc, {3, 3, 15, 15}), unit(sameSquare, {38, 38, 14, 14})}, size, 1);
    EXPECT_FALSE(same.whole);
    EXPECT_TRUE(same.rects.empty());

    // The disc moved: where it was and where it is now.
    FrameDamage::Change moved = damage.update({}, {unit(disc, {23, 3, 15, 15}, 20), unit(square, {38, 38, 14, 14})}, size, 1);
    EXPECT_FALSE(moved.whole);
    QRegion region;
    for (const QRect& r : moved.rects)
        region += r;
    EXPECT_TRUE((QRegion(3, 3, 15, 15) - region).isEmpty());
    EXPECT_TRUE((QRegion(23, 3, 15, 15) - region).isEmpty());
    EXPECT_FALSE(region.intersects(QRect(38, 38, 14, 14)));

    // A unit gone, a unit come, and the order of two overlapping units swapped all damage their pixels.
    FrameDamage::Change gone = damage.update({}, {unit(square, {38, 38, 14, 14})}, size, 1);
    ASSERT_EQ(gone.rects.size(), 1u);
    EXPECT_EQ(gone.rects[0], QRect(23, 3, 15, 15));
    damage.update({}, {unit(disc, {30, 30, 15, 15}, 27), unit(square, {38, 38, 14, 14})}, size, 1);
    const FrameDamage::Change swapped =
        damage.update({}, {unit(square, {38, 38, 14, 14}), unit(disc, {30, 30, 15, 15}, 27)}, size, 1);
    EXPECT_FALSE(swapped.whole);
    QRegion reordered;
    for (const QRect& r : swapped.rects)
        reordered += r;
    EXPECT_TRUE((QRegion(38, 38, 7, 7) - reordered).isEmpty()) << "where the two overlap, the order shows";

    // Another size or scale, a forgotten frame, or damage over most of the image: all of it.
    const std::vector<FrameDamage::Unit> units{unit(square, {38, 38, 14, 14})};
    EXPECT_TRUE(damage.update({}, units, QSize(100, 90), 1).whole);
    EXPECT_TRUE(damage.update({}, units, QSize(100, 90), 2).whole);
    damage.reset();
    EXPECT_TRUE(damage.update({}, units, QSize(100, 90), 2).whole);
    EXPECT_TRUE(damage.update({}, {unit(disc, {0, 0, 100, 80}, 5)}, QSize(100, 90), 2).whole);
}

namespace {

// Frames 1 to 3 of a scene drawn into the kept image, each after the one before: none is redrawn
// whole and all damage lies within `within` (where the scene changes).
void expectDamageOnlyWithin(const std::string& name, const std::function<LayerTree(int)>& treeAt, const QRect& within)
{
    LayerRenderer renderer;
    FrameDamage kept;
    QImage image;
    renderer.renderChanged(image, treeAt(0), 1, kept);
    for (int frame = 1; frame < 4; ++frame) {
        const FrameDamage::Change change = renderer.renderChanged(image, treeAt(frame), 1, kept);
        ASSERT_FALSE(change.whole) << name << " frame " << frame;
        for (const QRect& r : change.rects)
            EXPECT_TRUE(within.contains(r)) << name << " frame " << frame << ": damage outside what changed";
    }
}

} // namespace

TEST(FrameDamage, UnitsAfterALongRunOfChangesKeepTheirPixels)
{
    // A row of small discs, then a few squares far from them: every disc fades (a run longer than the
    // diff looks ahead), the squares stay. Only the discs' pixels are damage; and the frames drawn into
    // the kept image still equal whole redraws.
    constexpr int discs = 20;
    const auto treeAt = [](int frame) {
        std::vector<Layer> layers;
        for (int i = 0; i < discs; ++i) {
            GroupLayer faded;
            faded.opacity = 0.3 + 0.02 * ((frame + i) % 10);
            faded.children.push_back(filled(Path::circle({5.0 + 10 * i, 5}, 4), Rgba{1, 0, 0, 1}));
            layers.push_back(std::move(faded));
        }
        for (int i = 0; i < 6; ++i)
            layers.push_back(filled(Path::rect({10.0 + 30 * i, 150, 20, 20}), Rgba{0, 0, 1, 1}));
        return treeOf(220, 180, std::move(layers));
    };
    // The squares below y = 140 did not change.
    expectDamageOnlyWithin("long run", treeAt, QRect(0, 0, 220, 140));
    EXPECT_GT(expectDamagedFramesMatch("long run", 6, treeAt, 1), 0.5);
}

TEST(FrameDamage, UnitsAfterALongRunOfRemovedUnitsKeepTheirPixels)
{
    // A line of many pieces becomes one stroke (the pieces vanish, one unit takes their place), with
    // squares drawn after it: the squares are found again further on than the diff looks ahead, so
    // only the line's pixels are damage; and the frames drawn into the kept image equal whole redraws.
    constexpr int pieces = 48;
    const auto treeAt = [](int frame) {
        std::vector<Layer> layers;
        if (frame % 2 == 0)
            for (int i = 0; i < pieces; ++i)
                layers.push_back(filled(Path::rect({4.0 * i, 5, 4, 6}), Rgba{1, 0, 0, 1}));
        else
            layers.push_back(filled(Path::rect({0, 5, 4.0 * pieces, 6}), Rgba{1, 0, 0, 1}));
        for (int i = 0; i < 12; ++i)
            layers.push_back(filled(Path::rect({10.0 + 16 * i, 150, 12, 12}), Rgba{0, 0, 1, 1}));
        return treeOf(220, 180, std::move(layers));
    };
    expectDamageOnlyWithin("removed run", treeAt, QRect(0, 0, 220, 140));
    EXPECT_GT(expectDamagedFramesMatch("removed run", 6, treeAt, 1), 0.5);
}

TEST(FrameDamage, AChangingUnitThatDrawsNothingDamagesNothing)
{
    // A seat whose picture holds only empty groups (under a key that changes each frame, inside a plain
    // group that stays one unit) beside a disc that moves: the damage is the disc's alone, not the
    // whole image; a unit that draws nothing at all is no reason to redraw everything.
    const auto treeAt = [](int frame) {
        GroupLayer nothing;
        nothing.children.push_back(GroupLayer{});
        nothing.children.push_back(filled(Path{}, Rgba{1, 1, 1, 1}));
        GroupLayer kept;
        kept.key = "seat " + std::to_string(frame);
        kept.children.push_back(std::move(nothing));
        GroupLayer holder;
        holder.opacity = 0.5; // a fade over one kept picture: drawn straight through, one unit
        holder.children.push_back(std::move(kept));
        GroupLayer deep; // past the levels units are opened to
        deep.children.push_back(std::move(holder));
        for (int level = 0; level < 12; ++level) {
            GroupLayer outer;
            outer.children.push_back(std::move(deep));
            deep = std::move(outer);
        }
        return treeOf(200, 200, {std::move(deep), filled(Path::circle({20.0 + 5 * frame, 20}, 8), Rgba{1, 0, 0, 1})});
    };
    // Only the disc moved.
    expectDamageOnlyWithin("nothing drawn", treeAt, QRect(0, 0, 60, 40));
    EXPECT_GT(expectDamagedFramesMatch("nothing drawn", 5, treeAt, 1), 0.5);
}

TEST(FrameDamage, AUnitChangedInPartDamagesWhatTheCheckOfItsPartsFinds)
{
    // The check is asked of a unit and the kept unit in its place when both are placed and faded alike;
    // what it finds is the damage, and the unit keeps the kept unit's pixels unless a changed part
    // reaches past them (then it is measured). A check that cannot tell leaves the usual diff to it.
    const Layer before = filled(Path::rect({10, 10, 40, 40}), Rgba{1, 0, 0, 1});
    const Layer after = filled(Path::rect({10, 10, 40, 40}), Rgba{0, 1, 0, 1});
    const QSize size(200, 200);
    const QRect kept(8, 8, 44, 44);
    struct Case {
        const char* name;
        bool tells;                 // the check tells what differs
        std::vector<QRect> found;   // what it finds
        double dx;                  // the new unit's move
        std::vector<QRect> damage;  // the damage expected
        QRect pixels;               // the unit's pixels afterwards
        int measured;               // times the unit was measured
    };
    const Case cases[] = {
        {"a part inside", true, {QRect(20, 20, 6, 6)}, 0, {QRect(20, 20, 6, 6)}, kept, 0},
        {"nothing differs", true, {}, 0, {}, kept, 0},
        {"a part past the unit", true, {QRect(40, 40, 30, 5)}, 0, {QRect(40, 40, 30, 5)}, QRect(1, 1, 99, 99), 1},
        {"cannot tell", false, {QRect(20, 20, 6, 6)}, 0, {kept, QRect(1, 1, 99, 99)}, QRect(1, 1, 99, 99), 1},
        {"placed elsewhere: not asked", true, {QRect(20, 20, 6, 6)}, 5, {kept, QRect(1, 1, 99, 99)}, QRect(1, 1, 99, 99), 1},
    };
    for (const Case& c : cases) {
        FrameDamage damage;
        damage.update({}, {FrameDamage::Unit{&before, QTransform(), 1, kept}}, size, 1);
        int measured = 0, asked = 0;
        const FrameDamage::Change change = damage.update(
            {}, {FrameDamage::Unit{&after, QTransform::fromTranslate(c.dx, 0), 1, QRect()}}, size, 1,
            [&](const FrameDamage::Unit&) {
                ++measured;
                return QRect(1, 1, 99, 99);
            },
            {},
            [&](const FrameDamage::Unit& now, const FrameDamage::Unit& was, std::vector<QRect>& found) {
                ++asked;
                EXPECT_EQ(now.layer, &after) << c.name;
                EXPECT_EQ(was.layer, &before) << c.name;
                if (!c.tells)
                    return false;
                found.insert(found.end(), c.found.begin(), c.found.end());
                return true;
            });
        EXPECT_FALSE(change.whole) << c.name;
        QRegion got, expected;
        for (const QRect& r : change.rects)
            got += r;
        for (const QRect& r : c.damage)
            expected += r;
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(asked, c.dx == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(measured, c.measured) << c.name;
        ASSERT_EQ(damage.units().size(), 1u);
        EXPECT_EQ(damage.units()[0].pixels, c.pixels) << c.name;
    }
}

namespace {

// A ring seat deeper than units are opened to: its kept picture and, over it, a small lamp (a kept disc
// whose opacity changes every frame) and a thin arc along its top edge. `look` sets what the group
// holding them does: nothing more, a blur, or an opacity over both (drawn offscreen).
enum class SeatLook { plain, blurred, faded, lampComesAndGoes, lampWanders };

LayerTree lampSeatAt(SeatLook look, int frame)
{
    GroupLayer seat;
    seat.key = "seat";
    seat.children.push_back(filled(Path::rect({20, 20, 120, 90}), Rgba{0.3, 0.35, 0.4, 1}));
    GroupLayer lamp;
    lamp.key = "lamp";
    lamp.opacity = 0.2 + 0.1 * (frame % 7);
    const double x = look == SeatLook::lampWanders ? 40.0 + 25 * frame : 40.0;
    lamp.children.push_back(filled(Path::circle({x, 60}, 8), Rgba{1, 0.8, 0.3, 1}));
    GroupLayer arc;
    arc.key = "arc";
    arc.opacity = 1 - 0.1 * (frame % 5);
    arc.children.push_back(ShapeLayer{Path().moveTo({30, 24}).lineTo({130, 24}), std::nullopt, Stroke{Rgba{1, 1, 1, 1}, 2}});
    GroupLayer marks;
    if (look != SeatLook::lampComesAndGoes || frame % 2 == 0)
        marks.children.push_back(std::move(lamp));
    marks.children.push_back(std::move(arc));
    GroupLayer holder;
    holder.children.push_back(std::move(seat));
    holder.children.push_back(std::move(marks));
    if (look == SeatLook::blurred)
        holder.blurRadius = 2;
    if (look == SeatLook::faded)
        holder.opacity = 0.7;
    GroupLayer deep = std::move(holder);
    for (int level = 0; level < 12; ++level) {
        GroupLayer outer;
        outer.children.push_back(std::move(deep));
        deep = std::move(outer);
    }
    return treeOf(400, 240, {filled(Path::rect({0, 0, 400, 240}), Rgba{0.1, 0.1, 0.15, 1}), std::move(deep)});
}

} // namespace

TEST(FrameDamage, APartOfADeepUnitThatChangesAloneIsAllThatIsRedrawn)
{
    // The lamp and the arc fade, the seat under them stays: only their pixels are damage, not the seat's.
    const auto plain = [](int frame) { return lampSeatAt(SeatLook::plain, frame); };
    expectDamageOnlyWithin("lamp", plain, QRect(25, 15, 115, 60));
    // However the group holding them is drawn, and whether the lamp comes, goes or moves past the seat,
    // frames drawn into the kept image equal whole redraws, and every unit stays within its pixels.
    for (const SeatLook look : {SeatLook::plain, SeatLook::blurred, SeatLook::faded, SeatLook::lampComesAndGoes, SeatLook::lampWanders})
        for (const double scale : {1.0, 2.0}) {
            const std::string name = "look " + std::to_string(int(look)) + " at " + std::to_string(scale);
            const auto treeAt = [look](int frame) { return lampSeatAt(look, frame); };
            EXPECT_GT(expectDamagedFramesMatch(name, 9, treeAt, scale), 0.5) << name;
            LayerRenderer renderer;
            FrameDamage kept;
            QImage image;
            for (int frame = 0; frame < 9; ++frame)
                renderer.renderChanged(image, treeAt(frame), scale, kept);
            expectUnitsWithinTheirPixels(name, kept, image.size(), scale);
        }
}

TEST(FrameDamage, MergesRectanglesIntoFewThatHoldThemAll)
{
    struct Case {
        std::vector<QRect> rects;
        std::size_t most;
        std::size_t expected;
    };
    const Case cases[] = {
        {{}, 4, 0},
        {{QRect(0, 0, 10, 10), QRect(5, 5, 10, 10)}, 4, 1},      // overlapping: one
        {{QRect(0, 0, 10, 10), QRect(2, 2, 3, 3)}, 4, 1},        // one inside another
        {{QRect(0, 0, 10, 10), QRect(50, 50, 10, 10)}, 4, 2},    // apart: kept apart
        {{QRect(0, 0, 5, 5), QRect(20, 0, 5, 5), QRect(40, 0, 5, 5), QRect(60, 0, 5, 5), QRect(80, 0, 5, 5)}, 2, 2},
        {{QRect(0, 0, 5, 5), QRect(), QRect(90, 90, 5, 5)}, 1, 1},
        // The last two join into one that then holds the first, which neither held alone.
        {{QRect(12, 0, 3, 3), QRect(0, 0, 10, 10), QRect(5, 5, 10, 10)}, 4, 1},
        // A row of touching squares given out of order: each join reaches the next square.
        {{QRect(40, 0, 10, 10), QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), QRect(10, 0, 10, 10), QRect(30, 0, 10, 10)}, 8, 1},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> merged = FrameDamage::merged(c.rects, c.most);
        EXPECT_EQ(merged.size(), c.expected);
        QRegion all;
        for (const QRect& r : merged)
            all += r;
        for (const QRect& r : c.rects)
            EXPECT_TRUE(r.isEmpty() || (QRegion(r) - all).isEmpty());
    }
}

TEST(FrameDamage, MergingJoinsNeighboursThatAddLittleAndThenTheCheapestPairs)
{
    struct Case {
        const char* what;
        std::vector<QRect> rects;
        std::size_t most;
        std::vector<QRect> expected;
    };
    const Case cases[] = {
        {"touching side by side", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}, 4, {QRect(0, 0, 20, 10)}},
        {"a pixel apart", {QRect(0, 0, 10, 10), QRect(11, 0, 10, 10)}, 4, {QRect(0, 0, 10, 10), QRect(11, 0, 10, 10)}},
        {"touching whose bounds add up to 64 pixels", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 11)}, 4, {QRect(0, 0, 20, 11)}},
        {"corners touching", {QRect(0, 0, 10, 10), QRect(10, 10, 10, 10)}, 4, {QRect(0, 0, 10, 10), QRect(10, 10, 10, 10)}},
        {"crossing bars", {QRect(0, 0, 100, 4), QRect(0, 0, 4, 100)}, 4, {QRect(0, 0, 100, 4), QRect(0, 0, 4, 100)}},
        {"one inside a later one", {QRect(2, 2, 3, 3), QRect(0, 0, 40, 40)}, 4, {QRect(0, 0, 40, 40)}},
        {"too many: the closest pair joins", {QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), QRect(100, 100, 10, 10)}, 2,
         {QRect(0, 0, 30, 10), QRect(100, 100, 10, 10)}},
        {"too many, two pairs alike: the first joins", {QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), QRect(40, 0, 10, 10)}, 2,
         {QRect(0, 0, 30, 10), QRect(40, 0, 10, 10)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameDamage::merged(c.rects, c.most), c.expected) << c.what;
}

TEST(FrameDamage, ChangedPartsRedrawnInTheKeptImageMatchAWholeRedraw)
{
    for (const double scale : {1.0, 2.0}) {
        const double partial = expectDamagedFramesMatch("scene at " + std::to_string(scale), 24, sceneAt, scale);
        EXPECT_GT(partial, 0.5) << "most frames change a part only";
    }
    // Nothing changed: nothing is drawn, and the image holds the frame.
    LayerRenderer renderer;
    FrameDamage kept;
    QImage image;
    renderer.renderChanged(image, sceneAt(3), 1, kept);
    const FrameDamage::Change none = renderer.renderChanged(image, sceneAt(3), 1, kept);
    EXPECT_FALSE(none.whole);
    EXPECT_TRUE(none.rects.empty());
    EXPECT_LE(difference(image, LayerRenderer().renderImage(sceneAt(3), 1)).largest, 1);
    // Another size is drawn whole in an image of that size.
    LayerTree larger = sceneAt(3);
    larger.size = {200, 150};
    EXPECT_TRUE(renderer.renderChanged(image, larger, 1, kept).whole);
    EXPECT_EQ(image.size(), QSize(200, 150));
}

// Kept pictures that move are found unchanged while the frame's damage is measured; one whose content
// changes every frame is stored again while the frame is drawn. With a cache that holds only a picture or
// two, that store squeezes out the ones found unchanged before they are drawn: they must be drawn afresh.
LayerTree movingBadgesAt(int frame)
{
    std::vector<Layer> layers;
    layers.push_back(filled(Path::rect({0, 0, 160, 120}), Rgba{0.1, 0.1, 0.2, 1}));
    for (int k = 0; k < 4; ++k) {
        GroupLayer badge;
        badge.key = "moving " + std::to_string(k);
        badge.transform = AffineTransform::translation(10 + 35 * k, 20 + ((frame + k) % 3) * 4);
        badge.children.push_back(filled(Path::circle({12, 12}, 12), Rgba{0.2 * k, 0.8, 0.4, 1}));
        layers.push_back(badge);
    }
    GroupLayer changing;
    changing.key = "changing";
    changing.transform = AffineTransform::translation(60, 70);
    changing.children.push_back(filled(Path::circle({15, 15}, 15), Rgba{0.1 * (frame % 8), 0.3, 0.9, 1}));
    layers.push_back(changing);
    return treeOf(160, 120, std::move(layers));
}

TEST(FrameDamage, KeptPicturesSqueezedOutWhileAFrameIsDrawnStillMatchWholeRedraws)
{
    for (const std::size_t cacheBytes : {std::size_t(4) << 10, std::size_t(12) << 10, std::size_t(128) << 20}) {
        const std::string name = "cache of " + std::to_string(cacheBytes) + " bytes";
        EXPECT_GT(expectDamagedFramesMatch(name, 16, movingBadgesAt, 2, cacheBytes), 0.5) << name;
    }
}

// Two groups under one key whose contents part on some frames: the kept raster the first is found equal to
// while the damage is measured is replaced when the second is drawn, and a picture whose raster left (or
// was squeezed out of a small cache, or whose own content changed) must be compared afresh, in this frame
// and in the next, never drawn from an answer about a raster that is gone. Each frame looks like a whole
// redraw.
LayerTree twinsAt(int frame, int changes)
{
    std::vector<Layer> layers;
    layers.push_back(filled(Path::rect({0, 0, 160, 120}), Rgba{0.1, 0.1, 0.2, 1}));
    const auto keyed = [](std::string key, double x, double y, Rgba colour, double radius) {
        GroupLayer group;
        group.key = std::move(key);
        group.transform = AffineTransform::translation(x, y);
        group.children.push_back(filled(Path::circle({14, 14}, radius), colour));
        return group;
    };
    const auto inPlain = [](Layer layer) {
        GroupLayer plain;
        plain.children.push_back(std::move(layer));
        return plain;
    };
    // Steady pictures, alone and in plain groups, under a light that changes over them.
    for (int k = 0; k < 3; ++k) {
        Layer picture = keyed("steady " + std::to_string(k), 8 + 40 * k, 6, Rgba{0.3 * k, 0.7, 0.4, 1}, 12);
        layers.push_back(k % 2 ? inPlain(std::move(picture)) : std::move(picture));
    }
    GroupLayer light;
    light.key = "light";
    light.opacity = 0.2 + 0.05 * (frame % 5);
    light.children.push_back(filled(Path::rect({0, 0, 150, 36}), Rgba{1, 1, 0.8, 1}));
    layers.push_back(light);
    // The first twin holds (or changes itself); the second, under the same key, differs from it on the
    // frames `changes` picks. Something changing over both draws each again every frame.
    const bool apart = changes == 1 ? frame % 2 == 1 : changes == 2 ? frame >= 3 : false;
    const bool firstChanges = changes == 3 && frame % 3 == 2;
    layers.push_back(keyed("twin", 20, 60, firstChanges ? Rgba{0.5, 0.2, 0.9, 1} : Rgba{0.9, 0.5, 0.1, 1}, 13));
    layers.push_back(keyed("changing", 36, 64, Rgba{0.1 * (frame % 8), 0.3, 0.9, 0.8}, 14));
    layers.push_back(inPlain(keyed("twin", 54, 62, apart ? Rgba{0.2, 0.9, 0.9, 1} : Rgba{0.9, 0.5, 0.1, 1}, apart ? 9 : 13)));
    return treeOf(160, 120, std::move(layers));
}

TEST(FrameDamage, GroupsUnderOneKeyWhoseContentsPartDrawTheirOwnFrameAfterFrame)
{
    struct Case {
        const char* name;
        int changes; // 0: twins alike, 1: apart every other frame, 2: apart from frame 3 on, 3: first twin changes
        std::size_t cacheBytes;
    };
    for (const Case& c : {Case{"twins alike", 0, std::size_t(128) << 20}, Case{"twins apart every other frame", 1, std::size_t(128) << 20},
                          Case{"twins apart from frame 3", 2, std::size_t(128) << 20}, Case{"first twin changes", 3, std::size_t(128) << 20},
                          Case{"apart, small cache", 1, std::size_t(12) << 10}, Case{"apart, tiny cache", 2, std::size_t(4) << 10},
                          Case{"changing, small cache", 3, std::size_t(12) << 10}})
        for (const double scale : {1.0, 2.0}) {
            const std::string name = std::string(c.name) + " at " + std::to_string(scale);
            expectDamagedFramesMatch(name, 12, [&](int frame) { return twinsAt(frame, c.changes); }, scale, c.cacheBytes);
        }
}

TEST(FrameDamage, EveryUnitDrawsWithinThePixelsMeasuredForIt)
{
    // Shapes, strokes with sharp joins and square caps, text, blurred and shadowed groups, reduced
    // rasters: the small scene at two scales, then openings (frames of each phase) on a real ring.
    for (const double scale : {1.0, 2.0})
        for (const int frame : {0, 5}) {
            LayerRenderer renderer;
            FrameDamage kept;
            QImage image;
            renderer.renderChanged(image, sceneAt(frame), scale, kept);
            expectUnitsWithinTheirPixels("scene frame " + std::to_string(frame), kept, image.size(), scale);
        }
    // Outlines reach past their path: a sharp miter join, square caps, a thick round stroke; text.
    const auto stroked = [](Path path, Stroke stroke) { return ShapeLayer{std::move(path), std::nullopt, stroke}; };
    Stroke miter{Rgba{1, 1, 1, 1}, 6};
    miter.miterLimit = 10;
    Stroke square{Rgba{1, 1, 1, 1}, 8, LineCap::square, LineJoin::bevel};
    Stroke round{Rgba{1, 1, 1, 1}, 12, LineCap::round, LineJoin::round};
    TextLayer text;
    text.text = "Wavy glyphs";
    text.size = 17;
    text.colour = Rgba{1, 1, 1, 1};
    text.anchor = {70, 100};
    const LayerTree outlines = treeOf(160, 120, {stroked(Path().moveTo({20, 60}).lineTo({40, 20}).lineTo({44, 60}), miter),
                                                 stroked(Path().moveTo({70, 30}).lineTo({110, 50}), square),
                                                 stroked(Path::circle({130, 40}, 12), round), Layer{text}});
    for (const double scale : {1.0, 2.0}) {
        LayerRenderer renderer;
        FrameDamage kept;
        QImage image;
        renderer.renderChanged(image, outlines, scale, kept);
        expectUnitsWithinTheirPixels("outlines", kept, image.size(), scale);
    }
    for (const DuziSignature kind : {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::glint})
        for (const double scale : {1.0, 2.0}) {
            // A dense display for the sonar opening only: its units are many, and each is drawn alone.
            if (scale > 1 && kind != DuziSignature::sonar)
                continue;
            SignatureRing ring(kind, scale);
            for (const double t : scale > 1 ? std::vector<double>{0.36, 0.84} : std::vector<double>{0.12, 0.36, 0.84, 1.7}) {
                LayerRenderer renderer;
                FrameDamage kept;
                QImage image;
                renderer.renderChanged(image, ring.frame(t), scale, kept);
                expectUnitsWithinTheirPixels(std::string("opening ") + signatureName(kind) + " at " + std::to_string(t) +
                                                 ", scale " + std::to_string(scale),
                                             kept, image.size(), scale);
            }
        }
}

TEST(FrameDamage, RingFramesRedrawnInPartMatchWholeRedraws)
{
    // Ornaments ticking over a hover (the solaris moons, the pointer light on a seat's rim, the dial).
    for (const DuziThemeKind design : {DuziThemeKind::solaris, DuziThemeKind::original, DuziThemeKind::dial}) {
        OrnamentStage stage;
        expectDamagedFramesMatch(std::string("ornaments of ") + std::string(duziCaseName(design)), 12,
                                 [&](int i) { return ornamentRingTree(design, true, 0.5 + i / 60.0, stage); }, 1);
    }
    // Openings, frame by frame at 60 Hz, and a closing.
    for (const DuziSignature kind : {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::glint, DuziSignature::boot}) {
        SignatureRing ring(kind);
        expectDamagedFramesMatch(std::string("opening ") + signatureName(kind), 16,
                                 [&](int i) { return i < 14 ? ring.frame(i * 0.12) : ring.frame(1.7, (i - 13) * 0.3); }, 1);
    }
    // A design's ring at rest: the same tree again draws nothing.
    expectDamagedFramesMatch("ceramic at rest", 3, [](int) { return designRingTree(DuziThemeKind::ceramic, true); }, 2);
}

namespace {

// Wide units under small changes far apart: a kept plate and a plain backdrop under all of them, a kept
// badge that reaches only one corner, and six discs spread over the image that change colour every frame.
LayerTree scatteredAt(int frame)
{
    std::vector<Layer> layers;
    layers.push_back(filled(Path::rect({0, 0, 240, 160}), Rgba{0.1, 0.1, 0.15, 1}));
    GroupLayer plate;
    plate.key = "plate";
    plate.transform = AffineTransform::translation(10, 10);
    plate.children.push_back(filled(Path::circle({110, 70}, 68), Rgba{0.3, 0.3, 0.35, 0.9}));
    layers.push_back(plate);
    GroupLayer badge;
    badge.key = "corner badge";
    badge.transform = AffineTransform::scaling(1.1).then(AffineTransform::translation(6, 6));
    badge.children.push_back(filled(Path::circle({12, 12}, 12), Rgba{0.8, 0.4, 0.2, 1}));
    layers.push_back(badge);
    const Vec2 spots[] = {{20, 20}, {120, 15}, {220, 20}, {20, 140}, {120, 145}, {220, 140}};
    for (int k = 0; k < 6; ++k) {
        const bool lit = (frame + k) % 2 == 0;
        layers.push_back(filled(Path::circle(spots[k], 6), lit ? Rgba{1, 1, 0.6, 1} : Rgba{0.4, 0.5, 0.9, 0.7}));
    }
    return treeOf(240, 160, std::move(layers));
}

// A ring's twelve glyphs fading at once round a kept plate, each far from the next: every one changes
// every frame, and nothing between them does.
LayerTree twelveRoundAt(int frame)
{
    std::vector<Layer> layers;
    GroupLayer plate;
    plate.key = "ring plate";
    plate.children.push_back(filled(Path::circle({150, 150}, 140), Rgba{0.3, 0.3, 0.35, 0.9}));
    layers.push_back(plate);
    for (int k = 0; k < 12; ++k) {
        const double angle = k * 2 * std::numbers::pi / 12;
        const Vec2 at{150 + 110 * std::cos(angle), 150 + 110 * std::sin(angle)};
        const double level = 0.3 + 0.05 * ((frame + k) % 9);
        layers.push_back(filled(Path::circle(at, 9), Rgba{1, 1, 0.8, level}));
    }
    return treeOf(300, 300, std::move(layers));
}

// How many rectangles the second frame of `frames` redraws, and their pixels (0, 0 when it is redrawn whole).
std::pair<std::size_t, qint64> secondFrameDamage(LayerTree (*frames)(int), double scale)
{
    LayerRenderer renderer;
    FrameDamage kept;
    QImage image;
    renderer.renderChanged(image, frames(0), scale, kept);
    const FrameDamage::Change change = renderer.renderChanged(image, frames(1), scale, kept);
    EXPECT_FALSE(change.whole);
    if (change.whole) return {0, 0};
    qint64 damaged = 0;
    for (const QRect& r : change.rects)
        damaged += qint64(r.width()) * r.height();
    return {change.rects.size(), damaged};
}

} // namespace

TEST(FrameDamage, ScatteredChangesStayApartAndMatchWholeRedraws)
{
    for (const double scale : {1.0, 2.0}) {
        const double partial = expectDamagedFramesMatch("scattered at " + std::to_string(scale), 8, scatteredAt, scale);
        EXPECT_GT(partial, 0.5) << "most frames change a part only";
    }
    // Six small changes far apart are redrawn as six small rectangles, not merged across the image.
    const auto [rects, damaged] = secondFrameDamage(scatteredAt, 1);
    EXPECT_EQ(rects, 6u);
    EXPECT_LT(damaged, 240 * 160 / 10);

    // Twelve changes round a ring stay twelve rectangles too: merged into fewer, each join would take in
    // the plate between two glyphs, drawn again for nothing.
    expectDamagedFramesMatch("twelve round a ring", 6, twelveRoundAt, 2);
    const auto [roundRects, roundDamaged] = secondFrameDamage(twelveRoundAt, 2);
    EXPECT_EQ(roundRects, 12u);
    // Each glyph's 36 × 36 pixels and the few of its antialiased edge, twelve times: well under a fifth
    // of the ring's 600 × 600.
    EXPECT_LT(roundDamaged, 12 * 44 * 44);
}

namespace {

// Glyph-like kept pictures: icons with wide clear padding and a soft shadow, fading every frame over a
// kept plate, at `zoom`; the first also creeps by fractions of a point, the last is lit by a group that
// brightens its raster on every other frame.
LayerTree fadingBadgesAt(int frame, double zoom)
{
    // A 48-pixel icon whose drawn part is the 16 pixels in its middle.
    static const auto icon = [] {
        auto pixels = std::make_shared<PixelBuffer>();
        pixels->width = pixels->height = 48;
        pixels->bytes.assign(48 * 48 * 4, 0);
        for (int y = 16; y < 32; ++y)
            for (int x = 16; x < 32; ++x) {
                std::uint8_t* p = &pixels->bytes[static_cast<std::size_t>(y * 48 + x) * 4];
                p[0] = 230, p[1] = 150, p[2] = 60, p[3] = 255;
            }
        return std::shared_ptr<const PixelBuffer>(pixels);
    }();
    std::vector<Layer> layers;
    layers.push_back(filled(Path::rect({0, 0, 240, 120}), Rgba{0.12, 0.1, 0.16, 1}));
    GroupLayer plate;
    plate.key = "plate";
    plate.children.push_back(filled(Path::roundedRect({10, 10, 220, 100}, 30), Rgba{0.35, 0.3, 0.4, 0.9}));
    layers.push_back(plate);
    for (int k = 0; k < 3; ++k) {
        GroupLayer badge;
        badge.key = "badge " + std::to_string(k);
        badge.shadow = Shadow{Rgba{0, 0, 0, 0.4}, 3, {0, 1}};
        badge.children.push_back(ImageLayer{icon, 7, {-24, -24, 48, 48}, true});
        badge.transform =
            AffineTransform::scaling(zoom).then(AffineTransform::translation(45 + 75 * k + (k == 0 ? 0.37 * frame : 0), 60));
        GroupLayer faded;
        faded.opacity = 0.4 + 0.08 * ((frame + k) % 7);
        if (k == 2)
            faded.brightness = frame % 2 == 0 ? 0.15 : 0;
        faded.children.push_back(std::move(badge));
        layers.push_back(std::move(faded));
    }
    return treeOf(240, 120, std::move(layers));
}

} // namespace

TEST(FrameDamage, AFadingKeptPictureDamagesOnlyItsDrawnPixels)
{
    for (const double scale : {1.0, 2.0})
        for (const double zoom : {1.0, 1.3}) {
            const std::string name = "badges at " + std::to_string(scale) + " zoomed " + std::to_string(zoom);
            const auto at = [zoom](int frame) { return fadingBadgesAt(frame, zoom); };
            EXPECT_GT(expectDamagedFramesMatch(name, 10, at, scale), 0.5) << name;

            LayerRenderer renderer;
            FrameDamage kept;
            QImage image;
            renderer.renderChanged(image, at(0), scale, kept);
            renderer.renderChanged(image, at(1), scale, kept);
            const FrameDamage::Change change = renderer.renderChanged(image, at(2), scale, kept);
            ASSERT_FALSE(change.whole) << name;
            // Measured once the pictures are kept, every badge's damage stays within what it draws.
            expectUnitsWithinTheirPixels(name, kept, image.size(), scale);
            // A badge's bounds are its icon's padded frame and its shadow's reach past it; what it draws
            // is the icon's middle and the shadow round that.
            QRegion region;
            for (const QRect& r : change.rects)
                region += r;
            qint64 damaged = 0;
            for (const QRect& r : region)
                damaged += qint64(r.width()) * r.height();
            const double side = (48 * zoom + 2 * 9 + 2) * scale;
            EXPECT_LT(damaged, 0.5 * 3 * side * side) << name;
        }
}

TEST(FrameDamage, AKeptBackdropCopiedIntoTheDamageMatchesWholeRedraws)
{
    // A keyed plate drawn first (a translucent disc with clear corners and a rim), small discs changing
    // over it and two crossing its edges. Where the plate lands unchanged (full opacity, whole pixels),
    // its rows are copied into the redrawn pixels (a whole frame's or the damage's) rather than cleared
    // and composited; any other first unit is drawn over cleared pixels. Both give a whole redraw's pixels.
    struct Case {
        const char* name;
        std::function<void(GroupLayer&, int frame)> place;
        bool copied;
    };
    const Case cases[] = {
        {"still", [](GroupLayer& p, int) { p.transform = AffineTransform::translation(10, 8); }, true},
        {"moving by whole pixels", [](GroupLayer& p, int f) { p.transform = AffineTransform::translation(10 + f / 2, 8); }, true},
        {"beyond the image's edge", [](GroupLayer& p, int) { p.transform = AffineTransform::translation(-30, -20); }, true},
        {"at half pixels", [](GroupLayer& p, int) { p.transform = AffineTransform::translation(10.25, 8); }, false},
        {"faded", [](GroupLayer& p, int) { p.transform = AffineTransform::translation(10, 8); p.opacity = 0.7; }, false},
        {"tinted", [](GroupLayer& p, int) { p.transform = AffineTransform::translation(10, 8); p.multiply = Rgba{1, 0.5, 0.5, 1}; }, false},
        {"added", [](GroupLayer& p, int) { p.transform = AffineTransform::translation(10, 8); p.blendMode = BlendMode::plusLighter; }, false},
        {"scaled", [](GroupLayer& p, int) { p.transform = AffineTransform::scaling(1.1).then(AffineTransform::translation(10, 8)); }, false},
    };
    for (const Case& c : cases) {
        const auto treeAt = [&](int frame) {
            GroupLayer plate;
            plate.key = "plate";
            plate.children.push_back(filled(Path::circle({60, 60}, 58), Rgba{0.15, 0.2, 0.3, 0.85}));
            plate.children.push_back(ShapeLayer{Path::circle({60, 60}, 56), std::nullopt, Stroke{Rgba{1, 1, 1, 0.5}, 2}});
            c.place(plate, frame);
            std::vector<Layer> layers{plate};
            for (int i = 0; i < 6; ++i) {
                GroupLayer faded;
                faded.opacity = 0.4 + 0.1 * ((frame + i) % 5);
                faded.children.push_back(filled(Path::circle({30.0 + 15 * i, 40.0 + 9 * (i % 3)}, 6), Rgba{1, 0.6, 0.1, 1}));
                layers.push_back(std::move(faded));
            }
            // Across the plate's edges: the damage reaches past where it is copied.
            layers.push_back(filled(Path::circle({112.0 + 4 * frame, 120.0 + 2 * frame}, 9), Rgba{0.2, 0.9, 0.5, 0.9}));
            layers.push_back(filled(Path::circle({12.0 - frame, 10.0 + frame}, 7), Rgba{0.9, 0.2, 0.5, 0.9}));
            return treeOf(170, 150, std::move(layers));
        };
        LayerRenderer renderer;
        FrameDamage kept;
        QImage image;
        renderer.renderChanged(image, treeAt(0), 2, kept);
        const std::uint64_t wholeFrame = renderer.statistics().copiedPixels;
        EXPECT_EQ(wholeFrame > 0, c.copied) << c.name << ": a whole frame";
        for (int frame = 1; frame < 3; ++frame)
            renderer.renderChanged(image, treeAt(frame), 2, kept);
        EXPECT_EQ(renderer.statistics().copiedPixels > wholeFrame, c.copied) << c.name << ": frames redrawn in part";
        EXPECT_GT(expectDamagedFramesMatch(c.name, 6, treeAt, 2), 0.5) << c.name;
    }
}

TEST(FrameDamage, EachKeptPictureFirstDrawnIntoTheDamageIsCopiedThere)
{
    // Two keyed pictures (translucent discs with clear corners) with discs fading over them. Where the
    // damage meets a picture that is the first unit drawn there, its rows' non-zero stretches are copied
    // in; where one lies over the other, the upper one is composited over the lower one's copy. A clear
    // margin of the first picture (a glow's) that lies over the second leaves those pixels to the second's
    // copy, and pixels neither holds are cleared. A unit drawn before them away from the damage changes
    // nothing; one that changes under them leaves nothing to copy. Every frame gives a whole redraw's pixels.
    enum class Ahead { nothing, stillApart, changingUnder };
    struct Case {
        const char* name;
        double secondX; // the second picture's left edge; the first spans 4..84
        Ahead ahead;
        bool allCopied; // every damaged pixel copied from a picture, none cleared
        bool noneCopied;
        double margin = 0; // the first picture's clear margin to the right and below
        bool fadingInTheMargin = false; // a disc fading where only that margin lies
    };
    const Case cases[] = {
        {"side by side", 90, Ahead::nothing, true, false},
        {"overlapping", 50, Ahead::nothing, false, false},
        {"after a still layer apart", 90, Ahead::stillApart, true, false},
        {"after a layer changing under them", 90, Ahead::changingUnder, false, true},
        {"a clear margin over the next", 90, Ahead::nothing, true, false, 80},
        {"a clear margin over the next and over nothing", 90, Ahead::nothing, false, false, 80, true},
        {"a clear margin over the next, which overlaps it", 50, Ahead::nothing, false, false, 80},
    };
    for (const Case& c : cases) {
        const auto picture = [](const std::string& key, double x, Rgba colour, double margin) {
            GroupLayer p;
            p.key = key;
            if (margin > 0) // clear, but the picture is drawn this much larger
                p.children.push_back(filled(Path::rect({0, 0, 80 + margin, 80 + margin}), Rgba{1, 1, 1, 0}));
            p.children.push_back(filled(Path::circle({40, 40}, 39), colour));
            p.children.push_back(ShapeLayer{Path::circle({40, 40}, 36), std::nullopt, Stroke{Rgba{1, 1, 1, 0.5}, 2}});
            p.transform = AffineTransform::translation(x, 4);
            return p;
        };
        const auto faded = [](Layer layer, double opacity) {
            GroupLayer g;
            g.opacity = opacity;
            g.children.push_back(std::move(layer));
            return Layer(std::move(g));
        };
        const auto treeAt = [&](int frame) {
            std::vector<Layer> layers;
            if (c.ahead == Ahead::stillApart)
                layers.push_back(filled(Path::rect({0, 100, 20, 16}), Rgba{0.3, 0.8, 0.4, 1}));
            if (c.ahead == Ahead::changingUnder)
                layers.push_back(faded(filled(Path::circle({60, 44}, 12), Rgba{0.9, 0.9, 0.2, 1}), 0.3 + 0.1 * (frame % 4)));
            layers.push_back(picture("first", 4, Rgba{0.15, 0.2, 0.3, 0.85}, c.margin));
            layers.push_back(picture("second", c.secondX, Rgba{0.3, 0.15, 0.2, 0.9}, 0));
            for (int i = 0; i < 4; ++i)
                layers.push_back(faded(filled(Path::circle({30.0 + 36 * i, 44}, 7), Rgba{1, 0.6, 0.1, 1}),
                                       0.4 + 0.1 * ((frame + i) % 5)));
            if (c.fadingInTheMargin)
                layers.push_back(faded(filled(Path::circle({60, 106}, 6), Rgba{0.2, 0.6, 1, 1}), 0.4 + 0.1 * (frame % 5)));
            return treeOf(180, 120, std::move(layers));
        };
        LayerRenderer renderer;
        FrameDamage kept;
        QImage image;
        renderer.renderChanged(image, treeAt(0), 2, kept);
        const LayerRenderer::Statistics first = renderer.statistics();
        for (int frame = 1; frame < 4; ++frame)
            ASSERT_FALSE(renderer.renderChanged(image, treeAt(frame), 2, kept).whole) << c.name;
        const std::uint64_t redrawn = renderer.statistics().redrawnPixels - first.redrawnPixels;
        const std::uint64_t copied = renderer.statistics().copiedPixels - first.copiedPixels;
        EXPECT_GT(redrawn, 0u) << c.name;
        if (c.allCopied)
            EXPECT_EQ(copied, redrawn) << c.name;
        if (c.noneCopied)
            EXPECT_EQ(copied, 0u) << c.name;
        if (!c.allCopied && !c.noneCopied) {
            EXPECT_GT(copied, 0u) << c.name;
            EXPECT_LT(copied, redrawn) << c.name;
        }
        EXPECT_GT(expectDamagedFramesMatch(c.name, 6, treeAt, 2), 0.5) << c.name;
    }
}

TEST(FrameDamage, AKeptPictureMovedWithinAPixelDamagesNothingUntilItsPixelsChange)
{
    // A keyed moon over a still backdrop. Moved by a move alone, its kept picture lands on whole pixels:
    // sub-pixel steps that land it where it was draw the same pixels and must damage nothing, and a step
    // onto other pixels, another opacity or another colour must damage what changed. Placements that are
    // more than a move keep being compared as placed.
    struct Case {
        const char* name;
        std::function<void(GroupLayer&, int frame)> place;
        bool stillWhenSame; // no damage exactly when a whole redraw shows the same pixels as the frame before
        bool wrapped = false; // moved and faded by a plain group around it instead
    };
    const Case cases[] = {
        {"sliding slowly", [](GroupLayer& m, int f) { m.transform = AffineTransform::translation(20.1 + 0.27 * f, 30.2); }, true},
        {"sliding slowly while fading",
         [](GroupLayer& m, int f) {
             m.transform = AffineTransform::translation(20.1 + 0.11 * f, 30.2 - 0.06 * f);
             m.opacity = f % 6 < 3 ? 1 : 0.8;
         },
         true},
        {"recoloured where it stands",
         [](GroupLayer& m, int f) {
             m.transform = AffineTransform::translation(20.1 + 0.01 * f, 30.2);
             m.children.front() = filled(Path::circle({10, 10}, 9), f % 3 == 0 ? Rgba{1, 0.3, 0.2, 1} : Rgba{0.2, 0.6, 1, 1});
         },
         true},
        {"added while sliding", [](GroupLayer& m, int f) {
             m.transform = AffineTransform::translation(20.1 + 0.27 * f, 30.2);
             m.blendMode = BlendMode::plusLighter;
         }, true},
        {"sliding slowly in a faded plain group",
         [](GroupLayer& m, int f) { m.transform = AffineTransform::translation(20.1 + 0.27 * f, 30.2 + 0.04 * f); }, true, true},
        {"sliding scaled", [](GroupLayer& m, int f) {
             m.transform = AffineTransform::scaling(1.1).then(AffineTransform::translation(20.1 + 0.27 * f, 30.2));
         }, false},
    };
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " at " + std::to_string(scale);
            const auto treeAt = [&](int frame) {
                GroupLayer moon;
                moon.key = "moon";
                moon.children.push_back(filled(Path::circle({10, 10}, 9), Rgba{0.9, 0.85, 0.7, 1}));
                moon.children.push_back(ShapeLayer{Path::circle({10, 10}, 6), std::nullopt, Stroke{Rgba{0.3, 0.3, 0.4, 0.8}, 1.5}});
                c.place(moon, frame);
                Layer placed = moon;
                if (c.wrapped) {
                    GroupLayer around;
                    around.transform = moon.transform;
                    around.opacity = 0.9;
                    moon.transform = {};
                    around.children.push_back(moon);
                    placed = around;
                }
                std::vector<Layer> layers{filled(Path::rect({0, 0, 90, 80}), Rgba{0.05, 0.1, 0.2, 0.9}), placed,
                                          filled(Path::circle({70, 60}, 8), Rgba{0.8, 0.2, 0.4, 1})};
                return treeOf(90, 80, std::move(layers));
            };
            LayerRenderer damaged, whole;
            FrameDamage kept;
            QImage image, before;
            int still = 0, same = 0;
            for (int frame = 0; frame < 13; ++frame) {
                LayerTree tree = treeAt(frame);
                const QImage expected = whole.renderImage(tree, scale).convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const FrameDamage::Change change = damaged.renderChanged(image, std::move(tree), scale, kept);
                const Difference d = difference(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
                EXPECT_EQ(d.pixels, 0) << name << " frame " << frame << ": " << d.pixels << " pixels differ by up to " << d.largest;
                if (frame > 0) {
                    const bool unchanged = difference(before, expected).pixels == 0;
                    const bool undamaged = !change.whole && change.rects.empty();
                    same += unchanged ? 1 : 0;
                    still += undamaged ? 1 : 0;
                    if (c.stillWhenSame)
                        EXPECT_EQ(undamaged, unchanged) << name << " frame " << frame;
                    else
                        EXPECT_FALSE(undamaged) << name << " frame " << frame;
                }
                before = expected;
            }
            // The steps are small enough that many land where the one before did.
            if (c.stillWhenSame) {
                EXPECT_GE(same, 4) << name;
                EXPECT_EQ(still, same) << name;
            }
        }
}

TEST(FrameDamage, AMaskedGroupDamagesWhatItsMaskLetsThrough)
{
    // Blurred content reaches tens of pixels past its bounds; a mask cut from it shows none of that past
    // the mask. A mask inside the content's bounds measures the group by the mask (and the mask's own
    // soft reach); content inside a larger mask still reaches past its bounds within the mask.
    const auto blurred = [](Box box, double radius, double share = 1) {
        GroupLayer soft;
        soft.blurRadius = radius;
        soft.rasterScale = share; // drawn coarse and filtered up: several pixels past the blur's reach
        soft.children.push_back(filled(Path::rect(box), Rgba{0.9, 0.8, 0.3, 1}));
        return soft;
    };
    const auto treeAt = [&](int frame) {
        GroupLayer cut; // the content's bounds hold the mask
        cut.mask = std::make_shared<const Layer>(filled(Path::circle({40, 40}, 18), Rgba{0, 0, 0, 1}));
        cut.children.push_back(blurred({10.0 + frame, 10, 60, 60}, 6));
        GroupLayer inside; // small soft content well inside a large mask
        inside.transform = AffineTransform::translation(100, 0);
        inside.mask = std::make_shared<const Layer>(filled(Path::rect({0, 0, 90, 90}), Rgba{0, 0, 0, 1}));
        inside.children.push_back(blurred({40.0 + frame, 40, 10, 10}, 1, 0.2));
        GroupLayer softMask; // a blurred mask reaches past its own bounds
        softMask.transform = AffineTransform::translation(0, 100);
        softMask.mask = std::make_shared<const Layer>(blurred({30.0 + frame, 30, 30, 30}, 4));
        softMask.children.push_back(filled(Path::rect({0, 0, 90, 90}), Rgba{0.2, 0.5, 0.9, 1}));
        return treeOf(200, 200, {filled(Path::rect({0, 0, 200, 200}), Rgba{0.1, 0.1, 0.1, 1}), cut, inside, softMask});
    };
    for (const double scale : {1.0, 2.0}) {
        const std::string name = "masked at " + std::to_string(scale);
        LayerRenderer renderer;
        FrameDamage kept;
        QImage image;
        renderer.renderChanged(image, treeAt(0), scale, kept);
        ASSERT_EQ(kept.units().size(), 4u) << name;
        expectUnitsWithinTheirPixels(name, kept, image.size(), scale);
        // The cut group is measured by its mask: a 36 point disc and a few pixels of edge, not the blur's reach.
        EXPECT_LE(kept.units()[1].pixels.width(), 36 * scale + 8) << name;
        EXPECT_GT(expectDamagedFramesMatch(name, 5, treeAt, scale), 0.5) << name;
    }
}
