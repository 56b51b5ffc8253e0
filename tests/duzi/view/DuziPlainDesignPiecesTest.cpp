#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziGlassStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace vorn;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

DuziSlotShape band(DuziSlotShape::Kind kind, double start, double end, double inner, double outer)
{
    DuziSlotShape shape;
    shape.kind = kind;
    shape.startAngle = start;
    shape.endAngle = end;
    shape.innerRadius = inner;
    shape.outerRadius = outer;
    return shape;
}

} // namespace

TEST(DuziPlainDesignPieces, EveryOutlineKindCoversTheMiddleOfItsSeatAndNotTheCentre)
{
    DuziPlainDesignPieces pieces;
    const Box rect{0, 0, 200, 200};
    const double a = -std::numbers::pi / 2 - 0.3, b = -std::numbers::pi / 2 + 0.3; // around twelve o'clock
    for (const DuziSlotShape::Kind& kind : std::vector<DuziSlotShape::Kind>{
             DuziSlotShape::Sector{4}, DuziSlotShape::Teardrop{3}, DuziSlotShape::Lozenge{0, std::nullopt},
             DuziSlotShape::Lozenge{1, 12.0}, DuziSlotShape::Capsule{}}) {
        const Path path = pieces.path(band(kind, a, b, 40, 80), rect);
        ASSERT_FALSE(path.isEmpty()) << kind.index();
        EXPECT_TRUE(path.contains({100, 40})) << kind.index(); // the seat's middle, 60 above the centre
        EXPECT_FALSE(path.contains({100, 100})) << kind.index();
        EXPECT_FALSE(path.contains({100, 160})) << kind.index();
    }
}

TEST(DuziPlainDesignPieces, BadNumbersGiveAnEmptyOutline)
{
    DuziPlainDesignPieces pieces;
    const Box rect{0, 0, 200, 200};
    const struct {
        double start, end, inner, outer;
    } cases[] = {{notANumber, 1, 10, 20}, {0, notANumber, 10, 20}, {0, 1, notANumber, 20}, {0, 1, 10, INFINITY}, {0, 1, -5, 20},
                 {0, 1, 10, -1}, {0.5, 0.5, 10, 20}};
    for (const auto& c : cases) {
        EXPECT_TRUE(pieces.path(band(DuziSlotShape::Sector{0}, c.start, c.end, c.inner, c.outer), rect).isEmpty());
        EXPECT_TRUE(pieces.path(band(DuziSlotShape::Capsule{}, c.start, c.end, c.inner, c.outer), rect).isEmpty());
    }
    EXPECT_TRUE(pieces.path(band(DuziSlotShape::Lozenge{0, notANumber}, 0, 1, 10, 20), rect).isEmpty());
    EXPECT_TRUE(pieces.path(DuziDesignShape(HaloCentreDisc{-3}), rect).isEmpty());
}

TEST(DuziPlainDesignPieces, PaintsAreNeutralLightAndDarkAndOtherPiecesDrawNothing)
{
    DuziPlainDesignPieces pieces;
    EXPECT_FALSE(pieces.paint(DuziThemeKind::halo, DuziPaintVariant::light).isDark);
    EXPECT_TRUE(pieces.paint(DuziThemeKind::halo, DuziPaintVariant::dark).isDark);
    EXPECT_TRUE(pieces.paint(DuziThemeKind::chrome, DuziPaintVariant::metal).isDark);
    DuziDesignStore store;
    const DuziDesignFrame frame{{}, &store};
    EXPECT_EQ(pieces.draw(DuziDesignView(DuziMetalEdge{}), frame), DuziDesignDrawing{});
    EXPECT_NE(pieces.draw(DuziDesignView(DuziGlowDisc{{1, 1, 1, 1}, 1, 0.5, 30}), frame).layer, Layer{});
    EXPECT_EQ(pieces.draw(DuziDesignView(DuziGlowDisc{{1, 1, 1, 1}, 1, 0.5, notANumber}), frame).layer, Layer{});
    DuziDesignDrawing content{ShapeLayer{Path::circle({1, 1}, 1), Fill(Rgba{}), std::nullopt}, false, std::nullopt};
    EXPECT_EQ(pieces.apply(DuziDesignModifier(DuziSonarReveal{0.5, 0, true}), content, frame), content);
}

TEST(DuziDesignStore, UntouchedEntriesGoOnceSettledAndTouchedOnesStay)
{
    DuziDesignStore store;
    store.entry<double>("kept") = 1;
    store.entry<double>("moving") = 2;
    store.setSettled("moving", [](const void*, double now) { return now > 5; });
    store.entry<int>("gone") = 3;
    store.beginFrame();
    EXPECT_EQ(store.entry<double>("kept"), 1);
    store.endFrame(1);
    EXPECT_TRUE(store.contains("kept"));
    EXPECT_TRUE(store.contains("moving")); // still animating
    EXPECT_FALSE(store.contains("gone"));
    store.beginFrame();
    store.endFrame(6);
    EXPECT_EQ(store.size(), 0u);
    // An entry asked for as another type starts over.
    store.entry<double>("x") = 4;
    EXPECT_EQ(store.entry<int>("x"), 0);
}

TEST(DuziGlassStandIn, VeilFollowsGlassAndTransparencyAndNeverLeavesZeroToOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_GT(duziGlassStandInOpacity(1, 0, false), duziGlassStandInOpacity(0, 0, false));
    EXPECT_LT(duziGlassStandInOpacity(0.5, 1, false), duziGlassStandInOpacity(0.5, 0, false));
    for (double glass : {-5.0, 0.0, 1.0, 7.0, nan})
        for (double transparency : {-1.0, 0.0, 2.0, nan}) {
            const double opacity = duziGlassStandInOpacity(glass, transparency, true);
            EXPECT_GE(opacity, 0);
            EXPECT_LE(opacity, 1);
        }
    DuziPlainDesignPieces pieces;
    DuziLiquidPlate none;
    none.shape = Path::circle({10, 10}, 5);
    EXPECT_EQ(pieces.draw(none, {}).layer, Layer{}) << "no glass kind, no veil";
    DuziLiquidPlate frost = none;
    frost.kind = DuziGlassKind::frost;
    frost.drawsEdge = true;
    EXPECT_EQ(pieces.draw(frost, {}).layer.group()->children.size(), 2u) << "the veil and its edge";
}
