// A clock's tick drawn into the kept frame's tree where it stands: the redrawn groups' old and new
// pixels are drawn again, and the image equals the ticked tree drawn whole, however the groups above the
// redrawn one spread its change (drawn straight, blurred, kept as a picture).
#include "ImageDifference.h"
#include "toolkit/render/FrameDamage.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace vorn;

namespace {
namespace ticked {

ShapeLayer filled(Path path, Rgba colour)
{
    return ShapeLayer{std::move(path), Fill{colour}, std::nullopt};
}

// Plain groups around `layer`, each moving it a little: the renderer opens a few levels of them into
// draw units, so the deepest ones stay inside one unit as a ring's body does.
Layer nested(Layer layer, int depth)
{
    for (int i = 0; i < depth; ++i) {
        GroupLayer group;
        group.transform = AffineTransform::translation(1, 0.5);
        group.children.push_back(std::move(layer));
        layer = std::move(group);
    }
    return layer;
}

// What moves with the clock: a disc sliding across, at tick `n`; with `stillBeside`, redrawn beside a wide
// band that the clock does not move (a pulsing ring over a still one).
Layer clockwork(int n, bool stillBeside)
{
    GroupLayer marked;
    marked.mark = 7;
    if (stillBeside)
        marked.children.push_back(filled(Path::rect({10, 60, 200, 90}), Rgba{0.5, 0.5, 0.5, 0.7}));
    marked.children.push_back(filled(Path::circle({20.0 + 12 * n, 30}, 8), Rgba{1, 0.6, 0.1, 1}));
    return marked;
}

enum class Around { straight, blurred, keyed, keyedInsideStraight, opened };

// The scene at tick `n`: a ground, then the group holding the clockwork with a still square under it, a
// translucent band over it and another square far off, then a disc over everything.
LayerTree sceneAt(Around around, int n, bool stillBeside = false)
{
    GroupLayer holder;
    holder.children.push_back(filled(Path::rect({4, 4, 18, 18}), Rgba{0.2, 0.7, 0.3, 1}));
    holder.children.push_back(clockwork(n, stillBeside));
    holder.children.push_back(filled(Path::rect({40, 22, 14, 20}), Rgba{0.1, 0.2, 0.9, 0.6}));
    holder.children.push_back(filled(Path::rect({150, 100, 20, 20}), Rgba{0.9, 0.8, 0.2, 1}));
    Layer middle;
    switch (around) {
    case Around::straight:
        middle = nested(std::move(holder), 9);
        break;
    case Around::blurred:
        holder.blurRadius = 2;
        middle = std::move(holder);
        break;
    case Around::keyed:
        holder.key = "ticked holder";
        middle = std::move(holder);
        break;
    case Around::keyedInsideStraight: {
        holder.key = "ticked holder";
        GroupLayer beside;
        beside.children.push_back(filled(Path::circle({100, 60}, 6), Rgba{0.9, 0.9, 0.9, 1}));
        beside.children.push_back(std::move(holder));
        middle = nested(std::move(beside), 8);
        break;
    }
    case Around::opened:
        middle = std::move(holder);
        break;
    }
    LayerTree tree;
    tree.size = {240, 160};
    tree.layers.push_back(filled(Path::rect({0, 0, 240, 160}), Rgba{0.05, 0.05, 0.1, 0.9}));
    tree.layers.push_back(std::move(middle));
    tree.layers.push_back(filled(Path::circle({60, 34}, 5), Rgba{0.8, 0.1, 0.4, 0.8}));
    tree.tickInterval = 1.0 / 30;
    return tree;
}

// The place of the clockwork in the scene's tree.
std::vector<std::size_t> clockworkPlace(Around around)
{
    std::vector<std::size_t> place{1};
    const int depth = around == Around::straight ? 9 : around == Around::keyedInsideStraight ? 8 : 0;
    place.insert(place.end(), static_cast<std::size_t>(depth), 0);
    if (around == Around::keyedInsideStraight)
        place.push_back(1);
    place.push_back(1);
    return place;
}

} // namespace ticked
} // namespace

using namespace ticked;

TEST(TickedFrames, ATickDrawnInPlaceMatchesTheTickedTreeDrawnWhole)
{
    struct Case {
        const char* name;
        Around around;
        bool inPlace;
        double mostShare; // of the image drawn again by a tick (the group holding the clockwork: about half)
        bool stillBeside = false;
    };
    for (const Case& c : {Case{"below plain groups", Around::straight, true, 0.05}, Case{"inside a blurred group", Around::blurred, true, 1},
                          Case{"inside a kept picture", Around::keyed, true, 1},
                          Case{"in a kept picture below plain groups", Around::keyedInsideStraight, true, 1},
                          Case{"opened into units of its own", Around::opened, false, 0},
                          Case{"beside a still band redrawn with it", Around::straight, true, 0.05, true},
                          Case{"beside a still band inside a kept picture", Around::keyed, true, 1, true}}) {
        for (const double scale : {1.0, 2.0}) {
            const std::string name = std::string(c.name) + " at scale " + std::to_string(scale);
            LayerRenderer damaged, whole;
            FrameDamage kept;
            QImage image;
            damaged.renderChanged(image, sceneAt(c.around, 0, c.stillBeside), scale, kept);
            for (int n = 1; n <= 4; ++n) {
                FrameDamage::InPlace tick{{clockworkPlace(c.around)}, [&](LayerTree& tree) {
                                              std::vector<Layer>* level = &tree.layers;
                                              GroupLayer* group = nullptr;
                                              for (const std::size_t i : clockworkPlace(c.around)) {
                                                  group = std::get_if<GroupLayer>(&(*level)[i].node);
                                                  level = &group->children;
                                              }
                                              ASSERT_EQ(group->mark, 7u) << name;
                                              group->children = std::get<GroupLayer>(clockwork(n, c.stillBeside).node).children;
                                          }};
                const QImage before = image.copy();
                const std::optional<FrameDamage::Change> change = damaged.renderTicked(image, scale, kept, tick);
                ASSERT_EQ(change.has_value(), c.inPlace) << name;
                if (!c.inPlace) {
                    EXPECT_EQ(test::largestChannelDifference(image, before), 0) << name << ": a tick refused drew nothing";
                    EXPECT_TRUE(*kept.keptTree() == sceneAt(c.around, 0, c.stillBeside)) << name << ": a tick refused changed the tree";
                    break;
                }
                EXPECT_TRUE(*kept.keptTree() == sceneAt(c.around, n, c.stillBeside)) << name << ", tick " << n;
                const QImage expected = whole.renderImage(sceneAt(c.around, n, c.stillBeside), scale);
                ASSERT_LE(test::largestChannelDifference(image, expected), 1) << name << ", tick " << n;
                qint64 area = 0;
                for (const QRect& r : change->rects) area += qint64(r.width()) * r.height();
                EXPECT_TRUE(!change->whole || c.mostShare >= 1) << name << ", tick " << n;
                EXPECT_LE(double(area) / (double(image.width()) * image.height()), c.mostShare) << name << ", tick " << n;
            }
            // A frame built whole after the ticks is drawn over the ticked frame as over any other.
            damaged.renderChanged(image, sceneAt(c.around, 6, c.stillBeside), scale, kept);
            EXPECT_LE(test::largestChannelDifference(image, whole.renderImage(sceneAt(c.around, 6, c.stillBeside), scale)), 1) << name;
        }
    }
}

TEST(TickedFrames, ATickThatLeavesItsGroupAsItWasDrawsNothing)
{
    // A clock whose tick lands on the same step as the last (a sun's breath between two of its steps):
    // however the group around the redrawn one spreads a change, there is none to spread.
    for (const Around around : {Around::straight, Around::blurred, Around::keyed, Around::keyedInsideStraight}) {
        const std::string name = "around kind " + std::to_string(static_cast<int>(around));
        LayerRenderer damaged, whole;
        FrameDamage kept;
        QImage image;
        damaged.renderChanged(image, sceneAt(around, 2), 1, kept);
        // A tick that gives the clockwork's group the children of the given step, made afresh.
        const auto tickTo = [&](int step) {
            return FrameDamage::InPlace{{clockworkPlace(around)}, [&around, step](LayerTree& tree) {
                                            std::vector<Layer>* level = &tree.layers;
                                            GroupLayer* group = nullptr;
                                            for (const std::size_t i : clockworkPlace(around)) {
                                                group = std::get_if<GroupLayer>(&(*level)[i].node);
                                                level = &group->children;
                                            }
                                            group->children = std::get<GroupLayer>(clockwork(step, false).node).children;
                                        }};
        };
        // The tick rebuilds the group's children as they were, the same ones made afresh.
        const FrameDamage::InPlace tick = tickTo(2);
        const QImage before = image.copy();
        const std::optional<FrameDamage::Change> change = damaged.renderTicked(image, 1, kept, tick);
        ASSERT_TRUE(change.has_value()) << name;
        EXPECT_FALSE(change->whole) << name;
        EXPECT_TRUE(change->rects.empty()) << name << ": " << change->rects.size() << " rectangles drawn again";
        EXPECT_EQ(test::largestChannelDifference(image, before), 0) << name;
        // The next tick that does move the clockwork is drawn as it would be after any other frame.
        const FrameDamage::InPlace moved = tickTo(3);
        ASSERT_TRUE(damaged.renderTicked(image, 1, kept, moved).has_value()) << name;
        EXPECT_LE(test::largestChannelDifference(image, whole.renderImage(sceneAt(around, 3), 1)), 1) << name;
    }
}
