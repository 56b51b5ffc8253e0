#include "duzi/view/DuziSeatStrokes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorn;
using namespace vorn::seatdraw;

namespace {

// The outline buffer a layer draws from: a shape's path, or a group's clip.
const PathElement* outlineBuffer(const Layer& layer)
{
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) return shape->path.elements().data();
    if (const GroupLayer* group = layer.group(); group && group->clip) return group->clip->elements().data();
    return nullptr;
}

} // namespace

// Seats stack their pieces from braced lists every frame: the group must hold the same layers in
// the same order as one built from a vector (so the pixels cannot change), and each layer must be
// the one handed in, its outline's buffer moved rather than allocated anew.
TEST(DuziSeatStrokes, StackOfABracedListMovesItsLayersInOrder)
{
    const Path wedge = Path().addAnnularSector({50, 50}, 20, 45, 0.2, 1.1);
    const Path disc = Path::circle({50, 50}, 12);
    const Path square = Path::rect({10, 10, 30, 30});
    const std::vector<Layer> expected{filled(wedge, white(0.5)), clippedStroke(disc, black(0.3), 2),
                                      stroked(square, grey(0.4), 1.5)};

    for (std::size_t count = 1; count <= expected.size(); ++count) {
        SCOPED_TRACE(count);
        std::vector<Layer> given(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(count));
        std::vector<const PathElement*> buffers;
        for (const Layer& layer : given) buffers.push_back(outlineBuffer(layer));

        Layer stacked;
        if (count == 1) stacked = stack({std::move(given[0])});
        else if (count == 2) stacked = stack({std::move(given[0]), std::move(given[1])});
        else stacked = stack({std::move(given[0]), std::move(given[1]), std::move(given[2])});

        EXPECT_EQ(stacked, stack(std::vector<Layer>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(count))));
        const GroupLayer* group = stacked.group();
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->children.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_NE(buffers[i], nullptr);
            EXPECT_EQ(outlineBuffer(group->children[i]), buffers[i]) << "layer " << i << " was copied";
        }
    }
}
