// The frames of an opening fan whose items are hovered one after another, as a window draws them (into
// the frame before, redrawing only what changed), equal the same frames drawn whole, and those equal the
// frames drawn with the fan's own kept pictures (its plate pieces, the halo lights' shared disc) drawn
// straight instead: in every design at scale 2. A kept picture that missed a change, or was placed off
// by a pixel, shows here.
#include "ImageDifference.h"
#include "NeighbourhoodBound.h"
#include "../ViewFixture.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziFanLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "model/DuziCaseNames.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#undef slots

using namespace vorn;

namespace {

// A live ring of twelve apps at scale 2 whose seat 0 opens a fan of eight.
struct FanFramesRing {
    FakeScheduler scheduler{10};
    DuziDesignKit pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    DuziGroup group;
    DuziConfiguration config;

    explicit FanFramesRing(DuziThemeKind design)
    {
        test::application();
        group = test::ring({12});
        DuziGroup inner = test::ring({8}, "Fan");
        auto& slot = group.layers[0].slots[0];
        slot.kind = DuziActionKind::group;
        slot.groupID = inner.id;
        config.groups = {group, inner};
        config.appearance = DuziAppearance::standard(design);
        config.scale = 2;
        DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
        DuziViewHandlers::appear(state);
        scheduler.advance(2);
        DuziViewHandlers::update(state, DuziView::live(group, config, DuziSlotIndex{0, 0}));
    }
    void hoverItem(int item)
    {
        DuziView view = *state.view();
        const DuziViewContext c = DuziViewContext::make(view, state, scheduler.now());
        view.expansion = DuziSeatPlacement::expansionFor(c, 0, 0);
        view.hoveredRaw = DuziSlotIndex::expansion(item);
        DuziViewHandlers::update(state, std::move(view));
    }
    LayerTree next()
    {
        scheduler.advance(1.0 / 60);
        return DuziViewBody::build(state, scheduler.now()).tree;
    }
};

// The fan's pictures kept so that a moving hover only composites them (the disc is shared by lights;
// an item's own plate is kept where the fan has no plate of its own).
constexpr std::string_view kFanPictures[] = {"fanPlatePiece|", "fanSeatPlate|", "haloChargeDisc|"};

// The layer with the fan's kept pictures drawn straight: their groups lose their keys.
Layer fanPicturesStraight(Layer layer)
{
    if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
        for (std::string_view prefix : kFanPictures)
            if (group->key.starts_with(prefix)) group->key.clear();
        for (Layer& child : group->children) child = fanPicturesStraight(std::move(child));
        if (group->mask) group->mask = std::make_shared<const Layer>(fanPicturesStraight(*group->mask));
    }
    return layer;
}

LayerTree fanStraight(const LayerTree& tree)
{
    LayerTree plain = tree;
    for (Layer& layer : plain.layers) layer = fanPicturesStraight(std::move(layer));
    return plain;
}

} // namespace

class DuziFanFramesPixels : public ::testing::TestWithParam<DuziThemeKind> {};

TEST_P(DuziFanFramesPixels, KeptAndRedrawnInPartEqualsDrawnWholeAndStraight)
{
    const std::string design(duziCaseName(GetParam()));
    FanFramesRing ring(GetParam());
    LayerRenderer damaged, whole, straight;
    FrameDamage shown;
    QImage image;
    // A few frames of the seat alone, then the fan opens with its first item hovered and the hover moves
    // on every frame (every item's looks are then on their way at once), rests a few frames, and once
    // the fan's opening has long played out, moves on every frame again, then back the other way.
    constexpr int kAlone = -1, kLater = -2;
    std::vector<int> hovers(2, kAlone);
    for (int k = 0; k < 10; ++k) hovers.push_back(k % 8);
    for (int k = 0; k < 3; ++k) hovers.push_back(3);
    hovers.push_back(kLater);
    for (int k = 0; k < 10; ++k) hovers.push_back((k + 4) % 8);
    for (int k = 0; k < 4; ++k) hovers.push_back(7 - k);
    int frame = 0;
    for (const int item : hovers) {
        if (item == kLater) {
            ring.scheduler.advance(3);
            continue;
        }
        if (item >= 0) ring.hoverItem(item);
        const LayerTree tree = ring.next();
        const QImage drawn = whole.renderImage(tree, 2);
        const QImage drawnStraight = straight.renderImage(fanStraight(tree), 2);
        damaged.renderChanged(image, tree, 2, shown);
        // Within a level: a kept picture composited from a clipped row's first pixel may round it as the
        // compositor's plain loop does instead of its wide steps.
        const int redrawn = test::largestChannelDifference(image, drawn);
        EXPECT_LE(redrawn, 1) << design << ", frame " << frame << " (item " << item << ")";
        // A kept picture is composited where the straight drawing fills its paths: edges and gradients
        // may round a level or two apart; a missed change or a misplaced picture is far more.
        const int straightApart = test::largestChannelDifference(drawn, drawnStraight);
        EXPECT_LE(straightApart, 2) << design << ", frame " << frame << " (item " << item << ")";
        if (redrawn > 1) break;
        ++frame;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDesign, DuziFanFramesPixels,
                         ::testing::Values(DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                           DuziThemeKind::ceramic, DuziThemeKind::halo, DuziThemeKind::console,
                                           DuziThemeKind::dial, DuziThemeKind::solaris),
                         [](const ::testing::TestParamInfo<DuziThemeKind>& info) { return std::string(duziCaseName(info.param)); });

namespace {

// The settled glyphs of a fan's items (their kept pictures, transform cleared) that a frame shows from
// pictures kept as they are shown.
void collectSettledGlyphs(const std::vector<Layer>& layers, std::vector<GroupLayer>& glyphs)
{
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            if (group->key.find("|shown|") != std::string::npos) {
                if (const GroupLayer* settled = group->children.front().group()) {
                    glyphs.push_back(*settled);
                    glyphs.back().transform = {};
                }
                continue;
            }
            collectSettledGlyphs(group->children, glyphs);
        }
}

Layer withoutKeys(Layer layer)
{
    if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
        group->key.clear();
        for (Layer& child : group->children) child = withoutKeys(std::move(child));
    }
    return layer;
}

LayerTree glyphAlone(Layer layer, AffineTransform transform)
{
    GroupLayer placed;
    placed.transform = transform;
    placed.children.push_back(std::move(layer));
    return LayerTree{{120, 120}, {Layer(std::move(placed))}};
}

} // namespace

// A fan glyph shown from a picture kept at its grid's nearest place and scale stays within the range of
// the pixels around each pixel of the glyph drawn at its exact place and scale, both as its kept picture
// was composited there before (within four levels) and drawn straight from its shapes (within six: the
// kept picture at its settled scale is resampled once either way); at scale 2 in designs with and
// without a shadowed glyph (a hovered item's is lifted). The original glow's fan keeps its glyphs'
// pictures as they were: its seats' hover pictures already fill the renderer's store.
TEST(DuziFanFramesPixels, AGlyphShownFromItsKeptPlaceStaysNearItsExactPlace)
{
    {
        FanFramesRing ring(DuziThemeKind::original);
        ring.hoverItem(2);
        std::vector<GroupLayer> glyphs;
        collectSettledGlyphs(ring.next().layers, glyphs);
        EXPECT_TRUE(glyphs.empty()) << "the original glow's glyphs";
    }
    for (const DuziThemeKind design : {DuziThemeKind::chrome, DuziThemeKind::ceramic, DuziThemeKind::dial}) {
        const std::string name(duziCaseName(design));
        FanFramesRing ring(design);
        ring.hoverItem(2);
        for (int k = 0; k < 40; ++k) ring.next();
        std::vector<GroupLayer> glyphs;
        collectSettledGlyphs(ring.next().layers, glyphs);
        ASSERT_GE(glyphs.size(), 8u) << name;
        constexpr double reach = 40;
        struct Case {
            double scale;
            Vec2 at;
        };
        const Case cases[] = {{1, {60.3, 60.71}}, {1.07, {60.05, 59.49}}, {1.14, {59.94, 60.12}}, {0.93, {60.5, 60.0625}}};
        for (const std::size_t g : {std::size_t(0), std::size_t(2), std::size_t(5)})
            for (const Case& c : cases) {
                const std::string what = name + " glyph " + std::to_string(g) + " at scale " + std::to_string(c.scale);
                DuziFanItems::ShownGlyph shown = DuziFanItems::shownGlyph(glyphs[g], c.scale, c.at, reach);
                const AffineTransform corner = AffineTransform::translation(shown.corner.x, shown.corner.y);
                const QImage kept = LayerRenderer().renderImage(glyphAlone(std::move(shown.picture), corner), 2);
                const AffineTransform exact = AffineTransform::scaling(c.scale).then(AffineTransform::translation(c.at.x, c.at.y));
                const QImage before = LayerRenderer().renderImage(glyphAlone(Layer(glyphs[g]), exact), 2);
                const QImage straight = LayerRenderer().renderImage(glyphAlone(withoutKeys(Layer(glyphs[g])), exact), 2);
                ASSERT_EQ(kept.size(), before.size());
                const auto [outsideBefore, worstBefore] = test::outsideNeighbourhood(before, kept, 4);
                EXPECT_EQ(outsideBefore, 0) << what << ": " << worstBefore << " levels outside";
                const auto [outsideStraight, worstStraight] = test::outsideNeighbourhood(straight, kept, 6);
                EXPECT_EQ(outsideStraight, 0) << what << ": " << worstStraight << " levels outside";
            }
    }
}

namespace {

// How many of the layers' groups keep what lies under a fan item with the item's own pictures.
int itemPicturesWithPlate(const std::vector<Layer>& layers)
{
    int found = 0;
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            if (group->key.find("fanSeat|") != std::string::npos && group->key.ends_with("|beneath")) ++found;
            found += itemPicturesWithPlate(group->children);
        }
    return found;
}

// The next frame drawn with one of the fan's drawing switches (on in the program) set as asked; the
// switch is back on afterwards, whatever the frame does.
LayerTree nextFrameWith(FanFramesRing& ring, bool& drawingSwitch, bool on)
{
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{drawingSwitch};
    drawingSwitch = on;
    return ring.next();
}

} // namespace

// Arrived fan items keep what lies under them (their own plate, their shade) with their surface's
// picture instead of a picture apart. The frames of a fan opening and hovered along, and hovered along
// again once settled, stay within two levels of the plain drawing (each item's background a picture
// apart) in every design at scale 2; the designs whose items carry their own plate do keep it so.
TEST(DuziFanFramesPixels, ItemsKeepingTheirPlateStayWithinTwoLevelsOfThePlainDrawing)
{
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                       DuziThemeKind::ceramic, DuziThemeKind::halo, DuziThemeKind::console,
                                       DuziThemeKind::dial, DuziThemeKind::solaris}) {
        const std::string name(duziCaseName(design));
        FanFramesRing keptRing(design), plainRing(design);
        std::vector<int> hovers;
        for (int k = 0; k < 8; ++k) hovers.push_back(k);
        hovers.push_back(-1);
        for (int k = 0; k < 10; ++k) hovers.push_back((k * 3) % 8);
        int withPlate = 0;
        for (std::size_t f = 0; f < hovers.size(); ++f) {
            if (hovers[f] < 0) {
                keptRing.scheduler.advance(3);
                plainRing.scheduler.advance(3);
                continue;
            }
            keptRing.hoverItem(hovers[f]);
            plainRing.hoverItem(hovers[f]);
            const LayerTree kept = nextFrameWith(keptRing, DuziFanItems::keepsPlateWithItems, true);
            const LayerTree plain = nextFrameWith(plainRing, DuziFanItems::keepsPlateWithItems, false);
            withPlate += itemPicturesWithPlate(kept.layers);
            EXPECT_EQ(itemPicturesWithPlate(plain.layers), 0) << name << ", frame " << f;
            const QImage keptImage = LayerRenderer().renderImage(kept, 2);
            const QImage plainImage = LayerRenderer().renderImage(plain, 2);
            EXPECT_LE(test::largestChannelDifference(keptImage, plainImage), 2) << name << ", frame " << f;
        }
        const bool plated = design == DuziThemeKind::obsidian || design == DuziThemeKind::halo || design == DuziThemeKind::dial;
        if (plated) {
            EXPECT_GT(withPlate, 0) << name;
        }
    }
}

namespace {

// The fan's plate kept whole (its pieces at rest in one picture), with the transform that places it.
struct WholePlate {
    const GroupLayer* group = nullptr;
    AffineTransform placement;
};

void findWholePlate(const std::vector<Layer>& layers, const AffineTransform& outer, WholePlate& found)
{
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            const AffineTransform placement = group->transform.then(outer);
            if (group->key.starts_with("fanPlatePiece|") && group->key.ends_with("|all")) found = {group, outer};
            else findWholePlate(group->children, placement, found);
        }
}

// The tree with the whole plate's picture taken apart again: each piece a picture of its own.
Layer piecesApart(Layer layer)
{
    if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
        if (group->key.starts_with("fanPlatePiece|") && group->key.ends_with("|all")) {
            const std::string prefix = group->key.substr(0, group->key.size() - 3);
            group->key.clear();
            for (std::size_t i = 0; i < group->children.size(); ++i) {
                GroupLayer piece;
                piece.key = prefix + std::to_string(i);
                piece.children.push_back(std::move(group->children[i]));
                group->children[i] = Layer(std::move(piece));
            }
            return layer;
        }
        for (Layer& child : group->children) child = piecesApart(std::move(child));
    }
    return layer;
}

} // namespace

// A settled fan's plate pieces are composited as one kept picture rather than a picture each: the frame
// stays within one level of the pieces composited one by one, and differs only where two pieces' own
// pixels meet (their anti-aliased seams), in the designs whose live fan has such pieces, at scale 2.
TEST(DuziFanFramesPixels, APlateKeptWholeDiffersFromItsPiecesOnlyAtTheirSeams)
{
    for (const DuziThemeKind design : {DuziThemeKind::chrome, DuziThemeKind::console, DuziThemeKind::original}) {
        const std::string name(duziCaseName(design));
        FanFramesRing ring(design);
        ring.hoverItem(2);
        ring.scheduler.advance(3);
        ring.hoverItem(5);
        const LayerTree tree = ring.next();
        WholePlate plate;
        findWholePlate(tree.layers, {}, plate);
        ASSERT_TRUE(plate.group) << name << ": the settled plate is kept whole";
        ASSERT_GE(plate.group->children.size(), 8u) << name;

        LayerTree apart = tree;
        for (Layer& layer : apart.layers) layer = piecesApart(std::move(layer));
        const QImage whole = LayerRenderer().renderImage(tree, 2);
        const QImage pieces = LayerRenderer().renderImage(apart, 2);
        ASSERT_EQ(whole.size(), pieces.size());
        EXPECT_LE(test::largestChannelDifference(whole, pieces), 1) << name;

        const QImage a = whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage b = pieces.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const std::vector<QPoint> apartAt = test::differingPixels(a, b);
        // Where each piece alone leaves any pixel: a pixel two of them reach is on a seam. Only asked
        // where the two drawings differ.
        std::vector<QImage> alone;
        if (!apartAt.empty())
            for (const Layer& piece : plate.group->children) {
                GroupLayer placed;
                placed.transform = plate.group->transform.then(plate.placement);
                placed.children.push_back(piece);
                alone.push_back(LayerRenderer().renderImage(LayerTree{tree.size, {Layer(std::move(placed))}}, 2)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied));
            }
        const int differing = static_cast<int>(apartAt.size());
        int offSeams = 0;
        for (const QPoint& at : apartAt) {
            const int x = at.x(), y = at.y();
            int reached = 0;
            for (const QImage& piece : alone) reached += x < piece.width() && y < piece.height() && qAlpha(piece.pixel(x, y)) > 0;
            offSeams += reached < 2;
        }
        EXPECT_EQ(offSeams, 0) << name << ": " << differing << " pixels differ";
    }
}

namespace {

// The fan's surfaces kept in one picture with its plate, with the transform that places it.
void findKeptSurfaces(const std::vector<Layer>& layers, const AffineTransform& outer, WholePlate& found)
{
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            if (group->key.starts_with("fanSurfaces|")) found = {group, outer};
            else findKeptSurfaces(group->children, group->transform.then(outer), found);
        }
}

// Where each of the kept surfaces alone leaves any pixel, each drawn afresh on a frame of `size`. A
// settled fan keeps the same surfaces at the same place frame after frame, and the same layers drawn
// afresh give the same pixels: they are drawn again only when the surfaces or their place change.
class SurfacesAlone {
public:
    const std::vector<QImage>& of(const WholePlate& surfaces, Vec2 size)
    {
        const AffineTransform placement = surfaces.group->transform.then(surfaces.placement);
        if (drawn_ && size == size_ && placement == placement_ && surfaces.group->children == children_) return alone_;
        drawn_ = true;
        size_ = size;
        placement_ = placement;
        children_ = surfaces.group->children;
        alone_.clear();
        // The plate comes first, under the surfaces.
        for (std::size_t k = 1; k < children_.size(); ++k) {
            GroupLayer placed;
            placed.transform = placement;
            placed.children.push_back(children_[k]);
            alone_.push_back(LayerRenderer().renderImage(LayerTree{size, {Layer(std::move(placed))}}, 2)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return alone_;
    }

private:
    bool drawn_ = false;
    Vec2 size_{};
    AffineTransform placement_{};
    std::vector<Layer> children_;
    std::vector<QImage> alone_;
};


} // namespace

// A settled chrome or console fan keeps its items' surfaces in one picture with its plate, under the
// items' hover looks. Hovered along item by item (every item's look on its way at once), resting on one,
// and along again once settled, its frames differ from the surfaces each drawn as a picture apart under
// its own item's look only on the seams where two items' surfaces meet (a pixel either side of where
// both reach: a look now lies over its neighbour's anti-aliased edge instead of under it), by a level
// at most elsewhere, at scale 2.
TEST(DuziFanFramesPixels, SurfacesKeptWithThePlateDifferOnlyOnTheItemsSeams)
{
    for (const DuziThemeKind design : {DuziThemeKind::chrome, DuziThemeKind::console}) {
        const std::string name(duziCaseName(design));
        FanFramesRing together(design), apart(design);
        constexpr int kRest = -1;
        std::vector<int> hovers;
        for (int k = 0; k < 12; ++k) hovers.push_back(k % 8);
        for (int k = 0; k < 6; ++k) hovers.push_back(5);
        hovers.push_back(kRest);
        for (int k = 0; k < 10; ++k) hovers.push_back((k * 3) % 8);
        int kept = 0, worst = 0;
        SurfacesAlone surfacesAlone;
        for (std::size_t f = 0; f < hovers.size(); ++f) {
            if (hovers[f] == kRest) {
                together.scheduler.advance(3);
                apart.scheduler.advance(3);
                continue;
            }
            together.hoverItem(hovers[f]);
            apart.hoverItem(hovers[f]);
            const LayerTree one = nextFrameWith(together, DuziFanLayers::keepsSurfacesTogether, true);
            const LayerTree each = nextFrameWith(apart, DuziFanLayers::keepsSurfacesTogether, false);
            WholePlate surfaces, none;
            findKeptSurfaces(one.layers, {}, surfaces);
            findKeptSurfaces(each.layers, {}, none);
            EXPECT_FALSE(none.group) << name << ", frame " << f;
            const QImage a = LayerRenderer().renderImage(one, 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage b = LayerRenderer().renderImage(each, 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(a.size(), b.size());
            const int apartBy = test::largestChannelDifference(a, b);
            worst = std::max(worst, apartBy);
            if (!surfaces.group) {
                EXPECT_EQ(apartBy, 0) << name << ", frame " << f;
                continue;
            }
            ++kept;
            EXPECT_TRUE(surfaces.group->key.ends_with("|plate")) << name << ": the plate lies in the surfaces' picture";
            // The plate and eight surfaces.
            ASSERT_EQ(surfaces.group->children.size(), 9u) << name;
            // Off the seams a pixel may only round apart: the plate and the surfaces are blended in their
            // own picture before they meet what lies under the fan.
            const std::vector<QPoint> apartAt = test::differingPixels(a, b);
            const int differing = static_cast<int>(apartAt.size());
            int offSeams = 0, worstOffSeams = 0;
            // Where each surface alone leaves any pixel: a pixel two of them reach is on a seam.
            const std::vector<QImage> noSurfaces;
            const std::vector<QImage>& alone = apartAt.empty() ? noSurfaces : surfacesAlone.of(surfaces, one.size);
            for (const QPoint& at : apartAt) {
                const int x = at.x(), y = at.y();
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                // On a seam, or beside one: a look's own edge is anti-aliased a pixel on either side.
                int reached = 0;
                for (const QImage& piece : alone) {
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = piece.rect().contains(x + dx, y + dy) && qAlpha(piece.pixel(x + dx, y + dy)) > 0;
                    reached += near;
                }
                if (reached >= 2) continue;
                ++offSeams;
                worstOffSeams = std::max({worstOffSeams, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                          std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
            }
            EXPECT_LE(worstOffSeams, 1) << name << ", frame " << f << ": " << offSeams << " of " << differing << " pixels off the seams";
        }
        // Every frame once the fan has settled (the plate still fades in while it opens).
        EXPECT_GE(kept, 10) << name;
        // On a seam a look just hovered shows at full strength over its neighbour's anti-aliased edge.
        EXPECT_LE(worst, 40) << name;
    }
}
