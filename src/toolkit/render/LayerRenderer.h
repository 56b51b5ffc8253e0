#pragma once
// Draws a layer tree with QPainter, at the paint device's pixel density (HiDPI aware).
//
// Rasterising shapes, gradients and text is the cost of a frame; compositing finished pixels is
// cheap. So every group with a key is rasterised once into its own image in its own coordinates
// and that image is reused while the group's content (everything but its own transform, opacity
// and blend mode) stays equal; only the compositing runs while a keyed group moves or fades.
// Colour-function layers are cached on their identity (key, time, frame, resolution, base) too.
// Keys must name one subtree each within a tree. Caches can be filled before the first frame
// (warm) and are bounded by bytes (least recently used first).
//
// Groups with effects (clip, mask, blur, shadow, group opacity over several children, a blend mode
// other than normal, or compositingGroup) are drawn into an offscreen image first and composited
// once. Blend modes act on what is already drawn in the nearest offscreen group or the target.
//
// Main thread only (Qt's fonts and painters); one renderer per view keeps each view's cache.

#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/layer/Layer.h"
#include "toolkit/render/FrameDamage.h"
#include "toolkit/render/HeldPictures.h"
#include "toolkit/render/KeptPathBounds.h"
#include "toolkit/render/RasterCache.h"
#include "toolkit/render/ScratchImages.h"
#include "toolkit/render/TextShaper.h"
#include "toolkit/render/TintedRasters.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

namespace vorn {

class LayerRenderer {
public:
    struct Statistics {
        std::uint64_t rasterised = 0;           // keyed groups rasterised
        std::uint64_t reused = 0;               // keyed groups drawn from the cache
        std::uint64_t functionEvaluations = 0;  // colour-function rasters computed
        std::uint64_t tintedCopies = 0;         // brightened or tinted copies of kept rasters made
        std::uint64_t redrawnPixels = 0;        // image pixels cleared and drawn again by renderChanged
        std::uint64_t copiedPixels = 0;         // of those, pixels a kept raster was copied into instead
        std::uint64_t heldMade = 0;             // kept rasters filtered to a placement held from frame to frame
        std::uint64_t heldDraws = 0;            // draws copied from those instead of filtered again
        std::size_t heldBytes = 0;
        std::size_t heldPictures = 0;
        std::uint64_t evictions = 0;
        std::size_t cachedBytes = 0;
        std::size_t cachedRasters = 0;
    };

    explicit LayerRenderer(std::size_t cacheBytes = std::size_t(128) << 20);

    // Draws the tree with its origin at the painter's current origin.
    void render(QPainter& painter, const LayerTree& tree);
    // The pixels of the image a tree of `size` points is drawn into at `scale`: each side rounded up,
    // at least one.
    static QSize frameSize(Vec2 size, double scale);
    // The tree on a clear image of tree.size × scale pixels (device pixel ratio `scale`).
    QImage renderImage(const LayerTree& tree, double scale);
    // Draws the tree into `frame`, an image of tree.size × scale pixels that holds the frame `kept`
    // describes, clearing and drawing again only the pixels that changed since (the same pixels as
    // renderImage). Another size, scale or format of image, or a `kept` that holds no frame, draws the
    // whole image (made anew when its size or format does not fit). `kept` then describes this frame.
    FrameDamage::Change renderChanged(QImage& frame, LayerTree tree, double scale, FrameDamage& kept);
    // Draws a clock's tick into `frame` as renderChanged would its tree: `tick` redraws groups of the tree
    // `kept` holds where they stand, and only the pixels those covered and cover now are drawn again.
    // None, with nothing drawn or changed, when it cannot be drawn so (no kept frame, another scale or
    // image, or a redrawn group that holds draw units of its own): the caller then draws a whole tree.
    std::optional<FrameDamage::Change> renderTicked(QImage& frame, double scale, FrameDamage& kept, const FrameDamage::InPlace& tick);
    // Rasterises the tree's keyed groups and colour functions for drawing at `scale`.
    void warm(const LayerTree& tree, double scale);

    Statistics statistics() const;
    void clearCache();
    // Lets go of everything kept, the scratch pictures too (nothing shown for a while).
    void release();

private:
    struct Target {
        QPainter* painter = nullptr;
        QTransform device; // the current layer's coordinates -> the target's pixels
        double pixelRatio = 1;
        QRect pixels;      // the target's pixel area
        QTransform toWorld{}; // the target's pixels -> the painter's world coordinates
        // When not null, the painter's clip: these pixels of the target only, in rectangles that do not overlap.
        const std::vector<QRect>* clip = nullptr;
    };

    void drawLayers(const std::vector<Layer>& layers, const Target& target);
    void beginChangedFrame();
    // Clears and draws again the pixels of `change` in `frame`, from the units `kept` describes.
    void drawChange(QImage& frame, double scale, const FrameDamage& kept, const FrameDamage::Change& change);
    // The layers as draw units: a plain group that draws its children straight into the target is
    // opened (down to a few levels), anything else is one unit.
    void collectUnits(const std::vector<Layer>& layers, const QTransform& device, double opacity, int depth,
                      std::vector<FrameDamage::Unit>& units);
    // A unit that is a keyed group drawn from its kept raster unchanged (source over, full opacity, moved
    // by whole pixels): the raster and where its pixels land in the image. None for any other unit.
    struct CopiedRaster {
        const CachedRaster* raster = nullptr;
        QRect placed;
    };
    std::optional<CopiedRaster> copiedRaster(const FrameDamage::Unit& unit);
    // Copies `layer`, drawn at `toImage`, into the clear `image` when it is such a raster; false, with
    // nothing written, for any other layer.
    bool copyOntoClear(const Layer& layer, const QTransform& toImage, QImage& image);
    // Where a keyed group drawn at `device` lands its kept picture when its placement only moves it; none
    // for any other layer or placement.
    static std::optional<FrameDamage::Unit::Landing> landingOf(const Layer& layer, const QTransform& device);
    // Whether a unit with a landing is drawn from the picture kept for its group (its raster holds the
    // group's content).
    bool drawnFromKept(const FrameDamage::Unit& unit);
    // The target pixels a layer drawn at `device` can touch, within `image`: a keyed group whose kept
    // raster holds its content only over that raster's drawn part, a plain group over its children's,
    // anything else over its bounds.
    QRect unitPixels(const Layer& layer, const QTransform& device, const QRect& image);
    // Adds to `damage` the pixels in which `now` and `kept`, both drawn at `device`, differ: plain groups
    // alike but for some of their children differ in those children's pixels only. False, with nothing
    // added, when the two are not such groups.
    bool differingPixels(const Layer& now, const Layer& kept, const QTransform& device, const QRect& image,
                         std::vector<QRect>& damage);
    // The same from the layer's bounds alone.
    QRect boundsPixels(const Layer& layer, const QTransform& device, const QRect& image);
    // Pixels beyond a layer's bounds its soft effects (blurs, shadows, reduced rasters) can reach.
    int softReach(const Layer& layer, double pixelsPerPoint);
    // The scale a keyed group's raster is kept at when its parent is drawn at `device`.
    static double keyedRasterScale(const GroupLayer& group, const QTransform& device);
    void drawLayer(const Layer& layer, const Target& target);
    void drawShape(const ShapeLayer& shape, const Target& target);
    void drawText(const TextLayer& text, const Target& target);
    void drawImage(const ImageLayer& image, const Target& target);
    // The image's pixels in the painter's own format, converted once while the same buffer is drawn.
    QImage drawable(const ImageLayer& image);
    void drawColorFunction(const ColorFunctionLayer& function, const Target& target);
    void drawGroup(const GroupLayer& group, const Target& target);
    // Draws a keyed group from its kept raster, brightened and tinted as `finish` (a parent group that
    // only brightens or tints it, or null) asks; false when the group has no raster (too large).
    bool drawKeyed(const GroupLayer& group, const Target& target, const GroupLayer* finish);
    // Draws `source` of `image` (a kept raster, or its tinted copy) as drawPlaced would from the picture held
    // filtered to its placement (HeldPictures); false, with nothing drawn, when there is none.
    bool drawHeld(QPainter& painter, const QImage& image, const QTransform& placement, const Target& target,
                  const QRect& source, const RasterCompositor::Rows* rows);
    // Draws a keyed group that shows one kept picture, scaled, cut by a kept mask, straight onto the
    // target without making its own picture (MaskedScaledDraw); false, with nothing drawn, for any other.
    bool drawMaskedScaled(const GroupLayer& group, const Target& target);
    // `source`, when not null, is the part of the image to draw (the rest is clear).
    // `rows`, when not null, is each row's non-zero stretch of the image. `tint`, when not null, recolours
    // the image as it is composited; only the compositor does that, so such a draw it refuses draws
    // nothing and gives false (the caller then draws a tinted copy). True otherwise.
    static bool drawPlaced(QPainter& painter, const QImage& image, const QTransform& placement, const Target& target,
                           const QRect& source = QRect(), const RasterCompositor::Rows* rows = nullptr,
                           const PixelTint* tint = nullptr);

    // The group's content in an image whose pixels are `toImage` of the group's coordinates. `drawn`, when
    // given, becomes a rectangle of the image that holds all of its non-zero pixels.
    QImage rasteriseContent(const GroupLayer& group, const QTransform& toImage, QSize size, QRect* drawn = nullptr);
    // Cuts `image` to a mask that is one keyed group only moved into it (by `toImage`), alone or in a plain
    // group beside layers that draw no pixel, straight from its kept raster; false, with `image`
    // untouched, for any other mask.
    bool cutToKeptMask(QImage& image, const Layer& mask, const QTransform& toImage);
    // The kept raster (null when it cannot be made); it stays valid until the cache next changes.
    // Handed out in place: a copy would copy the group's whole subtree on every frame.
    const CachedRaster* groupRaster(const GroupLayer& group, double scale);
    const CachedRaster* functionRaster(const ColorFunctionLayer& function, double pixelsPerPoint);
    // The picture a keyed group of one colour function at whole pixels would copy onto its clear raster,
    // with where it lands in that raster's pixels; none when the group does more than show it.
    std::optional<std::pair<QImage, QPoint>> functionPictureAsRaster(const GroupLayer& group, double scale);
    void warmLayers(const std::vector<Layer>& layers, const QTransform& device);

    // Bounds of a layer's pixels in its parent's coordinates; of a group's content in its own.
    QRectF bounds(const Layer& layer);
    QRectF contentBounds(const GroupLayer& group);
    // A rectangular clip that holds all of the group's content: it cuts nothing, so costs no offscreen pass.
    bool clipCutsNothing(const GroupLayer& group);
    // A plain group that drawGroup draws by drawing its children straight into the target, one over the
    // other: no key, no offscreen pass, not the brightening of one kept raster.
    bool drawsChildrenStraight(const GroupLayer& group);

    // The coverage of `mask` drawn at `toImage` into an image of `size`: the last one drawn is kept and
    // handed out again while the mask, its placement and the size hold.
    const QImage& maskCoverage(const std::shared_ptr<const Layer>& mask, const QTransform& toImage, QSize size);
    struct KeptMask {
        std::shared_ptr<const Layer> mask;
        QTransform toImage;
        QImage coverage;
        QRect drawn; // holds every non-zero pixel of the coverage
    };
    KeptMask keptMask_;

    // The cache's raster under a key, and what changing it forgets.
    const CachedRaster& storeKept(const std::string& key, double scale, CachedRaster raster);
    std::optional<CachedRaster> takeKept(const std::string& key, double scale);

    // Whether a keyed group whose child is copied at its picture's own pixels is drawn straight: while its
    // content changes from one drawing to the next (a light sliding over it). Once it holds, its picture
    // is made and kept, and compositing that costs less than cutting the child by its mask again.
    bool changingStraight(const GroupLayer& group, double scale);

    RasterCache cache_;
    KeptPathBounds pathBounds_; // clips' and strokes' bounds, measured again on every frame a group changes
    // Keyed groups drawn straight last time with the content they had: seen again unchanged, one gets its
    // picture. Emptied when it grows past a few hundred keys no longer drawn.
    std::unordered_map<std::string, GroupLayer> changedStraight_;
    // Keyed groups of the frame being drawn found equal to their kept raster's content while measuring
    // the frame's damage, so drawing them does not compare again; forgotten when the cache changes.
    std::vector<std::pair<const GroupLayer*, const CachedRaster*>> sameAsKept_;
    ScratchImages scratch_; // images drawn into for one frame, kept for the next
    TintedRasters tinted_{std::size_t(32) << 20}; // brightened and tinted copies of kept rasters
    int tintedThisFrame_ = 0;                      // copies made since the frame began
    HeldPictures held_{std::size_t(24) << 20};    // kept rasters filtered to a placement that holds
    struct ConvertedImage {
        std::uint64_t contentId = 0;
        std::weak_ptr<const PixelBuffer> pixels; // the buffer it was made from, to tell a reused id
        QImage image;
    };
    std::vector<ConvertedImage> converted_; // the last few, oldest first
    Statistics statistics_;
    std::vector<Rgba> rowColours_; // a run's colours from a function's row, kept for the next run
    TextShaper textShaper_;

    // Before a frame: while the registry keeps nothing, forget all that earlier frames left, so this
    // one is drawn from scratch. After: tell the registry what is kept.
    void beginFrame();
    void endFrame();
    CacheShare rasterShare_{"renderer rasters"};
    CacheShare tintedShare_{"renderer tinted copies"};
    CacheShare heldShare_{"renderer held pictures"};
    CacheShare scratchShare_{"renderer scratch pictures"};
    CacheReleaseHook releaseHook_{[this] { release(); }};
};

} // namespace vorn
