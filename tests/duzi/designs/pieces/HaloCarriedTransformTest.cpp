#include "duzi/designs/pieces/HaloCarriedTransform.h"
#include "duzi/designs/pieces/HaloSquash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace vorn;

namespace {

// What draws in a space of its own (a keyed, clipped, masked or blurred group, or a shape) with the
// transform from that space to the drawing's, and the transform of the space it sits in.
struct Placed {
    std::string what;
    AffineTransform own;   // its own space to the drawing's
    AffineTransform above; // the space it sits in to the drawing's
};

void collect(const Layer& layer, const AffineTransform& above, std::vector<Placed>& out)
{
    const auto* group = layer.group();
    if (!group) {
        out.push_back({"shape", above, above});
        return;
    }
    const AffineTransform own = group->transform.then(above);
    if (!group->key.empty() || group->clip || group->mask || group->blurRadius != 0) {
        out.push_back({group->key.empty() ? "own space" : group->key, own, above});
        return;
    }
    for (const Layer& child : group->children) collect(child, own, out);
}

std::vector<Placed> placed(const Layer& layer)
{
    std::vector<Placed> out;
    collect(layer, AffineTransform::identity(), out);
    return out;
}

void expectNear(const AffineTransform& a, const AffineTransform& b)
{
    EXPECT_NEAR(a.a, b.a, 1e-9);
    EXPECT_NEAR(a.b, b.b, 1e-9);
    EXPECT_NEAR(a.c, b.c, 1e-9);
    EXPECT_NEAR(a.d, b.d, 1e-9);
    EXPECT_NEAR(a.tx, b.tx, 1e-9);
    EXPECT_NEAR(a.ty, b.ty, 1e-9);
}

Layer shape(Box box) { return ShapeLayer{Path::rect(box), Fill(Rgba{1, 1, 1, 1}), std::nullopt}; }

Layer group(AffineTransform transform, std::vector<Layer> children, std::string key = {})
{
    GroupLayer g;
    g.transform = transform;
    g.children = std::move(children);
    g.key = std::move(key);
    return Layer(std::move(g));
}

// A seat's sort of drawing: kept pictures under moved and faded plain groups, a clipped and a
// blurred group, a flattened (uninvertible) group, and shapes at every depth.
Layer seatDrawing()
{
    GroupLayer faded;
    faded.opacity = 0.6;
    faded.compositingGroup = true;
    faded.transform = AffineTransform::translation(4, -3);
    faded.children = {shape({0, 0, 5, 5}), group(AffineTransform::scalingAbout({6, 6}, 1.5), {shape({2, 2, 4, 4})}, "deep")};
    GroupLayer clipped;
    clipped.clip = Path::rect({0, 0, 20, 20});
    clipped.transform = AffineTransform::rotationAbout({10, 10}, 0.3);
    clipped.children = {shape({1, 1, 30, 30})};
    GroupLayer blurred;
    blurred.blurRadius = 2;
    blurred.children = {shape({3, 3, 9, 9})};
    return group(AffineTransform::translation(30, 40),
                 {shape({0, 0, 60, 40}), group(AffineTransform::translation(5, 5), {shape({0, 0, 10, 10})}, "face"), Layer(std::move(faded)),
                  Layer(std::move(clipped)), Layer(std::move(blurred)), group(AffineTransform::scaling(0, 1), {group({}, {shape({0, 0, 3, 3})}, "flat")})});
}

// Carried down, the transform still takes every piece to where the transform laid over the whole
// would, while the kept pictures sit in the same space as before it: they are made at the same pixels
// per point and only placed by it.
TEST(HaloCarriedTransform, PlacesEveryPieceAsOverTheWholeAndKeepsThePicturesSpaces)
{
    const Layer drawing = seatDrawing();
    const std::vector<Placed> before = placed(drawing);
    for (const double factor : {0.86, 1.07, 1.16}) {
        for (const double angle : {0.0, 0.4, std::numbers::pi / 2, 2.3}) {
            SCOPED_TRACE(testing::Message() << factor << " along " << angle);
            const AffineTransform squash = HaloSquashEffect::transform(factor, angle, {50, 60});
            const std::vector<Placed> after = placed(haloCarriedTransform(drawing, squash));
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i) {
                SCOPED_TRACE(before[i].what);
                EXPECT_EQ(after[i].what, before[i].what);
                expectNear(after[i].own, before[i].own.then(squash));
                // The squash reaches a kept picture as its own transform, but only the flattened group,
                // which nothing can be carried through, takes it above its picture.
                if (before[i].what == "face" || before[i].what == "deep") expectNear(after[i].above, before[i].above);
                if (before[i].what == "flat") EXPECT_NE(after[i].above, before[i].above);
            }
        }
    }
    // No transform: the drawing as it was.
    EXPECT_EQ(haloCarriedTransform(drawing, AffineTransform::identity()), drawing);
}

} // namespace
