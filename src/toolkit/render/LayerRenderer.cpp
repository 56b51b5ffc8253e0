#include "toolkit/render/LayerRenderer.h"

#include "toolkit/render/ClearImage.h"
#include "toolkit/render/ColourEffects.h"
#include "toolkit/render/CoverageMask.h"
#include "toolkit/render/FilledRoundStroke.h"
#include "toolkit/render/FreedMemoryKeeper.h"
#include "toolkit/render/GaussianBlur.h"
#include "toolkit/render/MaskedScaledDraw.h"
#include "toolkit/render/NonZeroRegion.h"
#include "toolkit/render/PixelTint.h"
#include "toolkit/render/QtPaint.h"
#include "toolkit/render/RasterCompositor.h"
#include "toolkit/render/StrokeReach.h"
#include "toolkit/render/TintedRasters.h"

#include <QPaintEngine>
#include <QRegion>


#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>

namespace vorn {

namespace {

// Rasters larger than this many pixels are not worth keeping; such groups are drawn directly.
constexpr qint64 kLargestRaster = qint64(4096) * 4096;

// Rows of a raster drawn in one call: Qt hands a batch of more than about 96 spans (here one a row)
// to its thread pool, whose hand-over costs far more than drawing a seat's rows on this thread.
constexpr int kSerialBand = 80;

// Rectangles beyond this many points from the origin are nonsense from a broken transform or
// value; they are dropped instead of being turned into integer pixel rectangles.
constexpr double kFarthest = 1e7;

double scaleOf(const QTransform& t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Scales of cached rasters are rounded up to quarter steps, so small changes of a parent's scale
// do not make new rasters every frame.
double rasterScale(const QTransform& device)
{
    const double s = scaleOf(device);
    if (!(s > 0) || !std::isfinite(s))
        return 0;
    return std::max(0.25, std::ceil(s * 4 - 1e-6) / 4);
}

QRectF toQRect(const Box& box)
{
    return QRectF(box.x, box.y, box.width, box.height);
}

// Standard deviations of a group's effects, in the group's points.
double blurSigma(const GroupLayer& group)
{
    return std::isfinite(group.blurRadius) ? std::clamp(group.blurRadius, 0.0, kFarthest) : 0.0;
}
double shadowSigma(const Shadow& shadow)
{
    return std::isfinite(shadow.radius) ? std::clamp(shadow.radius, 0.0, kFarthest) : 0.0;
}

bool isFinite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22()) &&
           std::isfinite(t.dx()) && std::isfinite(t.dy());
}

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

bool isSane(const QRectF& r)
{
    return isFinite(r) && std::abs(r.x()) < kFarthest && std::abs(r.y()) < kFarthest && r.width() < kFarthest &&
           r.height() < kFarthest;
}

bool needsOffscreen(const GroupLayer& group, bool clipCutsNothing = false);

// A layer drawn with one paint operation, which a group's opacity can fade directly: a shape with a fill
// or a stroke, a text, an image, a kept raster, or a plain group around one such layer.
bool isSinglePaint(const Layer& layer)
{
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node))
        return !(shape->fill && shape->stroke);
    if (const auto* group = layer.group()) {
        if (!group->key.empty())
            return true;
        return group->children.size() == 1 && !needsOffscreen(*group) && isSinglePaint(group->children.front());
    }
    return true;
}

// Qt draws at opacities in 256ths, rounded: a group fainter than half of one changes no pixel.
bool invisible(double opacity) { return !(opacity * 256 >= 0.5); }

bool needsOffscreen(const GroupLayer& group, bool clipCutsNothing)
{
    return (group.clip && !clipCutsNothing) || group.mask || group.shadow || group.blurRadius > 0 || group.brightness != 0 ||
           group.compositingGroup || group.hasColourEffects() ||
           group.blendMode != BlendMode::normal ||
           (group.opacity < 1 && !(group.children.size() == 1 && isSinglePaint(group.children.front())));
}

// `toWorld` takes the target's pixels back to the painter's world: the pixel ratio, and for a widget
// drawn inside another widget the offset Qt redirects its painter by.
void setPixelTransform(QPainter& painter, const QTransform& device, const QTransform& toWorld)
{
    painter.setTransform(device * toWorld);
}

// The painter's clip cut to its system clip, kept between draws (a frame makes dozens); each thread
// that renders keeps its own.
std::vector<QRect>& clipPieces()
{
    thread_local std::vector<QRect> kept;
    return kept;
}

// Where a draw composites straight into the painter's image when nothing in the painter's state needs
// Qt: an unclipped source-over, adding or screening draw into a premultiplied image. None when Qt must draw.
// `painterClip`, when not null, is the painter's clip in the image's pixels (the redrawn rectangles, which
// do not overlap, so no pixel is composited twice).
struct DirectTarget {
    QImage* out = nullptr;
    QRect clip;                               // the engine's system clip, or the whole image
    const std::vector<QRect>* pieces = nullptr; // the painter's clip within it, when it has one
    RasterCompositor::Blend blend = RasterCompositor::Blend::sourceOver;
};

std::optional<DirectTarget> directTarget(QPainter& painter, const std::vector<QRect>* painterClip)
{
    // The engine's device: for a widget's painter, the window's backing store image.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || !engine || engine->type() != QPaintEngine::Raster ||
        (painter.hasClipping() && !painterClip))
        return std::nullopt;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Plus &&
        mode != QPainter::CompositionMode_Screen)
        return std::nullopt;
    DirectTarget direct;
    direct.blend = mode == QPainter::CompositionMode_Plus     ? RasterCompositor::Blend::plus
                   : mode == QPainter::CompositionMode_Screen ? RasterCompositor::Blend::screen
                                                               : RasterCompositor::Blend::sourceOver;
    direct.out = static_cast<QImage*>(device);
    // Writing a shared image would detach it from under the painter.
    if (!direct.out->isDetached())
        return std::nullopt;
    // A widget's painter draws into its window's backing store, held to the widget's update region by
    // the engine's system clip (in the image's pixels): a single rectangle is honoured, anything else is Qt's.
    const QRegion system = engine->systemClip();
    if (!system.isEmpty() && system.rectCount() != 1)
        return std::nullopt;
    direct.clip = system.isEmpty() ? direct.out->rect() : system.boundingRect();
    direct.pieces = painter.hasClipping() ? painterClip : nullptr;
    return direct;
}

// Composites `part` of a raster placed by `placement` (its pixels -> the image's) at the painter's opacity.
bool compositeInto(const DirectTarget& direct, QPainter& painter, const QImage& image, const QRect& part,
                   const QTransform& placement, const RasterCompositor::Rows* rows, const PixelTint* tint)
{
    if (!direct.pieces)
        return RasterCompositor::draw(*direct.out, direct.clip, image, part, placement, painter.opacity(),
                                      RasterCompositor::Kernel::automatic, rows, tint, direct.blend);
    // One draw into all the rectangles: a scaled picture's tables are worked out once, not once a rectangle.
    // The rectangles stay apart when cut to the system clip.
    std::vector<QRect>& pieces = clipPieces();
    pieces.clear();
    for (const QRect& r : *direct.pieces)
        pieces.push_back(direct.clip.intersected(r));
    return RasterCompositor::draw(*direct.out, pieces, image, part, placement, painter.opacity(), RasterCompositor::Kernel::automatic,
                                  rows, tint, direct.blend);
}

// Composites a raster straight into the painter's image at the painter's transform, smooth, when the
// painter allows (directTarget). Qt's own draw of a scaled or faded picture costs several times as much
// (an added one goes through its general path, several times again). False when Qt must draw it.
bool compositeDirectly(QPainter& painter, const QImage& image, const QRect& part, const RasterCompositor::Rows* rows,
                       const std::vector<QRect>* painterClip, const PixelTint* tint)
{
    const QTransform& placement = painter.deviceTransform();
    if (placement.type() > QTransform::TxTranslate && !painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    const std::optional<DirectTarget> direct = directTarget(painter, painterClip);
    return direct && compositeInto(*direct, painter, image, part, placement, rows, tint);
}

// c + b × alpha on premultiplied channels: brightness added where the pixel is covered.
// Brightness is applied in whole 8-bit steps.
int brightnessStep(double amount) { return static_cast<int>(std::lround(amount * 255)); }

// The compositor's own brightening, so a tinted copy and a tint applied while compositing agree.
void addBrightnessStep(QImage& image, int shift)
{
    PixelTint tint;
    tint.brightnessStep = shift;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        tint.applyRow(row, row, image.width());
    }
}

void addBrightness(QImage& image, double amount) { addBrightnessStep(image, brightnessStep(amount)); }

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The share of the target's pixels a group's offscreen raster uses.
// A group's own share is kept; otherwise, on a dense display, content blurred by 2 to 6 points is
// drawn at one pixel per point, where the blur leaves nothing the finer raster could show (a quarter
// of the pixels to draw, blur and keep at twice the density). Wider blurs are already worked at a
// reduced size inside the blur, and reducing them twice loses light.
double rasterShare(const GroupLayer& group, double pixelsPerPoint)
{
    const double own = std::clamp(finiteOr(group.rasterScale, 1), 0.1, 1.0);
    if (own < 1)
        return own;
    if (pixelsPerPoint >= 1.5 && blurSigma(group) >= 2 && blurSigma(group) <= 6)
        return std::clamp(3 / (blurSigma(group) * pixelsPerPoint), 0.25, 1 / pixelsPerPoint);
    return 1.0;
}

// The colour effects that pick a tinted copy's pixels: multiply (red, green, blue, alpha), contrast,
// saturation, as applyColourEffects reads them.
std::array<double, 6> colourRecipe(const GroupLayer& group)
{
    if (!group.hasColourEffects())
        return {1, 1, 1, 1, 1, 1};
    const Rgba m = group.multiply.value_or(Rgba{1, 1, 1, 1});
    return {m.red, m.green, m.blue, m.alpha, group.contrast, group.saturation};
}

// A group that only brightens (and perhaps tints) one keyed group. Brightness and colour effects act on
// each pixel alone, so they give the same pixels whether applied before or after the raster is moved
// and faded: the kept raster is brightened as it is composited, with no offscreen pass of its own.
bool brightensOneRaster(const GroupLayer& group)
{
    if (!group.key.empty() || group.clip || group.mask || group.shadow || group.blurRadius > 0 || group.compositingGroup ||
        group.blendMode != BlendMode::normal || group.children.size() != 1)
        return false;
    const GroupLayer* child = group.children.front().group();
    return child && !child->key.empty() && child->blendMode == BlendMode::normal;
}

// `shadow` (clear, of the same size) becomes `image`'s coverage in `colour`: each pixel the colour
// (premultiplied) times the pixel's alpha. On this thread: a fill of the whole image through a painter
// would hand its rows to Qt's thread pool.
void paintShadow(QImage& shadow, const QImage& image, const Rgba& colour)
{
    // The colour premultiplied to 8 bits as a painter fill takes it, then scaled by each alpha with
    // rounding, as the painter's source-in composition does.
    const QRgb premultiplied = qPremultiply(toQColor(colour).rgba());
    const std::uint32_t fa = qAlpha(premultiplied), fr = qRed(premultiplied), fg = qGreen(premultiplied),
                        fb = qBlue(premultiplied);
    const auto times = [](std::uint32_t a, std::uint32_t f) {
        const std::uint32_t x = a * f + 128;
        return (x + (x >> 8)) >> 8;
    };
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = from[x] >> 24;
            to[x] = times(a, fa) << 24 | times(a, fr) << 16 | times(a, fg) << 8 | times(a, fb);
        }
    }
}

// `under` moved by `offset` whole pixels goes beneath `image`'s pixels (source over, in place), as a
// painter's draw of it at that point followed by `image` would give. On this thread: Qt hands a draw of
// more than about 96 rows to its thread pool.
void putUnder(QImage& image, const QImage& under, QPoint offset)
{
    const int width = image.width();
    const int height = image.height();
    const int first = std::clamp(offset.x(), 0, width);
    const int last = std::clamp(under.width() + offset.x(), first, width);
    for (int y = std::max(0, offset.y()); y < std::min(height, under.height() + offset.y()); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const auto* from = reinterpret_cast<const std::uint32_t*>(under.constScanLine(y - offset.y())) - offset.x();
        for (int x = first; x < last; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t s = from[x];
            const std::uint32_t keep = 255 - (p >> 24);
            // Each component of `s` times `keep` / 255, rounded, on two components at a time.
            std::uint32_t rb = (s & 0x00ff00ffu) * keep + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            std::uint32_t ag = ((s >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
            ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
            row[x] = p + (rb | ag);
        }
    }
}

// The part of a raster that holds drawn pixels, grown by a clear pixel so that filtering at its edge
// reads the same clear neighbours as before; none when that is nearly all of it (nothing to gain),
// empty when nothing was drawn. Small rasters are not searched.
std::optional<QRect> drawnPart(const QImage& image, const RasterCompositor::Rows& rows)
{
    if (image.isNull() || qint64(image.width()) * image.height() < 64 * 64 ||
        rows.first.size() != static_cast<std::size_t>(image.height()))
        return std::nullopt;
    const int w = image.width();
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const int first = rows.first[static_cast<std::size_t>(y)], last = rows.last[static_cast<std::size_t>(y)];
        if (first > last)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return QRect();
    const QRect part = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1).intersected(image.rect());
    if (qint64(part.width()) * part.height() * 10 > qint64(image.width()) * image.height() * 9)
        return std::nullopt;
    return part;
}

// Copies the pixels of `part` (in `target`'s pixels) from `source`, a picture whose top left lands at
// `placedAt`: a kept picture copied into a frame or into a clear image, both premultiplied.
void copyPlacedRows(QImage& target, const QRect& part, const QImage& source, const QPoint& placedAt)
{
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(bits + y * stride + std::size_t(part.left()) * 4,
                    source.constScanLine(y - placedAt.y()) + std::size_t(part.left() - placedAt.x()) * 4,
                    std::size_t(part.width()) * 4);
}

} // namespace

LayerRenderer::LayerRenderer(std::size_t cacheBytes) : cache_(cacheBytes)
{
    // Frames free and make pictures and layer trees of a few megabytes: kept within the process, the
    // next frame's reuse pages already touched instead of faulting fresh ones.
    FreedMemoryKeeper::keepFreedMemory();
}

LayerRenderer::Statistics LayerRenderer::statistics() const
{
    Statistics s = statistics_;
    s.evictions = cache_.evictions();
    s.cachedBytes = cache_.bytes();
    s.cachedRasters = cache_.count();
    s.heldMade = held_.made();
    s.heldBytes = held_.bytes();
    s.heldPictures = held_.count();
    return s;
}

void LayerRenderer::clearCache()
{
    sameAsKept_.clear();
    cache_.clear();
    keptMask_ = KeptMask{};
    tinted_.clear();
    held_.clear();
    converted_.clear();
    textShaper_.clear();
}

void LayerRenderer::release()
{
    clearCache();
    scratch_.clear();
    changedStraight_.clear();
    pathBounds_ = KeptPathBounds{};
    rowColours_ = {};
    endFrame();
}

void LayerRenderer::beginFrame()
{
    tintedThisFrame_ = 0;
    if (CacheRegistry::keepsNothing()) release();
}

void LayerRenderer::endFrame()
{
    rasterShare_.totals(cache_.bytes(), statistics_.reused, statistics_.rasterised + statistics_.functionEvaluations);
    tintedShare_.totals(tinted_.bytes(), tinted_.hits(), statistics_.tintedCopies);
    heldShare_.totals(held_.bytes(), statistics_.heldDraws, held_.made());
    scratchShare_.totals(scratch_.bytes(), 0, 0);
}

void LayerRenderer::render(QPainter& painter, const LayerTree& tree)
{
    beginFrame();
    // A converted image goes with the buffer it came from.
    std::erase_if(converted_, [](const ConvertedImage& kept) { return kept.pixels.expired(); });
    held_.nextFrame();
    painter.save();
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    Target target;
    target.painter = &painter;
    target.device = painter.deviceTransform();
    target.pixelRatio = pixelRatio > 0 ? pixelRatio : 1.0;
    target.toWorld = painter.deviceTransform().inverted() * painter.worldTransform();
    target.pixels = target.device.mapRect(QRectF(0, 0, tree.size.x, tree.size.y)).toAlignedRect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawLayers(tree.layers, target);
    painter.restore();
    endFrame();
}

QSize LayerRenderer::frameSize(Vec2 size, double scale)
{
    return QSize(std::max(1, static_cast<int>(std::ceil(size.x * scale - 1e-9))),
                 std::max(1, static_cast<int>(std::ceil(size.y * scale - 1e-9))));
}

QImage LayerRenderer::renderImage(const LayerTree& tree, double scale)
{
    QImage image = clearImage(frameSize(tree.size, scale));
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    render(painter, tree);
    painter.end();
    return image;
}

void LayerRenderer::beginChangedFrame()
{
    beginFrame();
    std::erase_if(converted_, [](const ConvertedImage& kept) { return kept.pixels.expired(); });
    held_.nextFrame();
}

FrameDamage::Change LayerRenderer::renderChanged(QImage& frame, LayerTree tree, double scale, FrameDamage& kept)
{
    beginChangedFrame();
    if (CacheRegistry::keepsNothing()) kept.reset();
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    const QSize size = frameSize(tree.size, scale);
    if (frame.size() != size || frame.format() != QImage::Format_ARGB32_Premultiplied) {
        frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        kept.reset();
    }
    std::vector<FrameDamage::Unit> units;
    collectUnits(tree.layers, QTransform::fromScale(scale, scale), 1, 0, units);
    const QRect whole(QPoint(0, 0), size);
    const FrameDamage::Change change = kept.update(
        std::move(tree), std::move(units), size, scale,
        [&](const FrameDamage::Unit& unit) { return unitPixels(*unit.layer, unit.device, whole); },
        [&](const FrameDamage::Unit& unit) { return drawnFromKept(unit); },
        [&](const FrameDamage::Unit& now, const FrameDamage::Unit& before, std::vector<QRect>& damage) {
            return differingPixels(*now.layer, *before.layer, now.device, whole, damage);
        });
    drawChange(frame, scale, kept, change);
    return change;
}

std::optional<FrameDamage::Change> LayerRenderer::renderTicked(QImage& frame, double scale, FrameDamage& kept,
                                                               const FrameDamage::InPlace& tick)
{
    LayerTree* tree = kept.keptTree();
    if (!tree || !tick.draw || CacheRegistry::keepsNothing() || kept.scale() != scale ||
        frame.size() != kept.size() || frame.size() != frameSize(tree->size, scale) ||
        frame.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    // Where each redrawn group's change is measured: the layer on its way down that the change cannot
    // spread past, seen from the unit that holds it. Below a group that draws its children straight, only
    // the changed child's own pixels change; a group drawn offscreen or from a kept picture (blurred,
    // masked, keyed) changes wherever it draws.
    struct Reach {
        std::size_t unit = 0;
        const Layer* layer = nullptr;
        QTransform device;
    };
    std::vector<Reach> reaches;
    for (const std::vector<std::size_t>& place : tick.places) {
        const std::vector<Layer>* level = &tree->layers;
        std::optional<Reach> reach;
        for (const std::size_t index : place) {
            if (index >= level->size())
                return std::nullopt;
            const Layer& layer = (*level)[index];
            if (reach) {
                const GroupLayer* group = reach->layer->group();
                const QTransform inner = group ? toQTransform(group->transform) * reach->device : QTransform();
                if (!group || group->clip || !drawsChildrenStraight(*group) || !isFinite(inner))
                    break;
                reach->layer = &layer;
                reach->device = inner;
            } else if (const std::optional<std::size_t> unit = kept.unitOf(&layer)) {
                reach = Reach{*unit, &layer, kept.units()[*unit].device};
            }
            const GroupLayer* group = layer.group();
            if (!group)
                return std::nullopt;
            level = &group->children;
        }
        // A group redrawn that holds draw units of its own (or lies beside them) is not one unit's part.
        if (!reach)
            return std::nullopt;
        reaches.push_back(*reach);
    }
    beginChangedFrame();
    const QRect whole = frame.rect();
    std::vector<QRect> damage;
    // A tick often moves one part of what it redraws (a pulsing ring over a still one), or none of it (a
    // sun whose breath has not reached its next step): each reach is compared with a copy of itself as it
    // was. One the tick left as it was is not drawn again; where one draws its children straight, the
    // pixels before and after are told apart child by child, rather than the whole reach drawn again.
    std::vector<Layer> before;
    before.reserve(reaches.size());
    for (const Reach& reach : reaches)
        before.push_back(*reach.layer);
    // The redrawn groups' children change; every layer above them, and so every unit, stays where it is.
    tick.draw(*tree);
    for (std::size_t i = 0; i < reaches.size(); ++i) {
        const Reach& reach = reaches[i];
        if (*reach.layer == before[i])
            continue;
        const GroupLayer* group = reach.layer->group();
        const bool straight = group && drawsChildrenStraight(*group);
        const bool told = straight && differingPixels(*reach.layer, before[i], reach.device, whole, damage);
        if (!told) {
            // The copy's groups are not drawn: what measuring it notes is let go.
            const std::size_t noting = sameAsKept_.size();
            damage.push_back(unitPixels(before[i], reach.device, whole));
            sameAsKept_.resize(std::min(noting, sameAsKept_.size()));
        }
        const QRect now = unitPixels(*reach.layer, reach.device, whole);
        if (!told) damage.push_back(now);
        kept.widen(reach.unit, now);
    }
    const FrameDamage::Change change = kept.settled(std::move(damage));
    drawChange(frame, scale, kept, change);
    return change;
}

void LayerRenderer::drawChange(QImage& frame, double scale, const FrameDamage& kept, const FrameDamage::Change& change)
{
    // Drawn at one pixel per painter unit, the scale in the target's own transform: each redrawn
    // rectangle is then the painter's clip exactly, whatever the scale.
    frame.setDevicePixelRatio(1);
    Target target;
    target.device = QTransform::fromScale(scale, scale);
    target.pixelRatio = scale;
    const Vec2 size = kept.keptTree() ? kept.keptTree()->size : Vec2{};
    target.pixels = target.device.mapRect(QRectF(0, 0, size.x, size.y)).toAlignedRect();

    QPainter painter(&frame);
    target.painter = &painter;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Every unit that meets the damage is drawn once, clipped to all the damaged pixels: drawn once per
    // rectangle instead, a unit that spans several (the ring's body, an offscreen group) pays its
    // rasterising or its offscreen pass again for each.
    // Kept rasters copied into the redrawn pixels instead of drawn over them cleared, and the redrawn
    // pixels each is still drawn over as usual (those a raster copied before it holds).
    struct Copied {
        std::size_t unit = 0;
        QRegion drawnOver;
    };
    std::vector<Copied> copies;
    std::vector<QRect> meeting;
    // `damage` is the painter's clip (none for a whole frame).
    const auto drawUnits = [&](const std::vector<QRect>* area, const QRegion* damage) {
        auto next = copies.begin();
        for (std::size_t u = 0; u < kept.units().size(); ++u) {
            const FrameDamage::Unit& unit = kept.units()[u];
            const Copied* copied = next != copies.end() && next->unit == u ? &*next++ : nullptr;
            const std::vector<QRect>* within = area;
            std::vector<QRect> over;
            if (copied) {
                if (copied->drawnOver.isEmpty())
                    continue;
                over.assign(copied->drawnOver.begin(), copied->drawnOver.end());
                within = &over;
            }
            if (within) {
                // Only the damaged rectangles this unit can reach: each one the compositor is handed
                // costs a pass over the unit's placement.
                meeting.clear();
                for (const QRect& r : *within)
                    if (unit.pixels.intersects(r))
                        meeting.push_back(r);
                if (meeting.empty())
                    continue;
            }
            Target inner = target;
            inner.device = unit.device;
            inner.clip = within ? &meeting : nullptr;
            painter.setOpacity(unit.opacity);
            if (copied) {
                painter.resetTransform();
                painter.setClipRegion(copied->drawnOver);
            }
            drawLayer(*unit.layer, inner);
            if (copied) {
                painter.resetTransform();
                if (damage)
                    painter.setClipRegion(*damage);
                else
                    painter.setClipping(false);
            }
        }
    };
    // A unit that is a kept raster only moved at full opacity, and the first unit drawn into some of the
    // redrawn pixels, is copied into them instead of drawn over them cleared: source over a clear pixel
    // is the source pixel, so copying its rows (clear ones too) clears and draws those pixels in one pass.
    // The pixels it does not cover go to the next unit drawn into them, and so on; what is left is
    // cleared. A clear margin round a picture (a glow's) goes the same way when the next unit drawn into
    // it is copied too: only the picture's non-zero stretches are copied then. A settled fan's picture is
    // copied so wherever it reaches past the ring body's stretches, over the body's glow margin too, and
    // drawn only where it lies over those stretches.
    const auto clearOrCopy = [&](const QRegion& damage) {
        uchar* const bits = frame.bits();
        const qsizetype stride = frame.bytesPerLine();
        for (const QRect& r : damage)
            statistics_.redrawnPixels += static_cast<std::uint64_t>(r.width()) * static_cast<std::uint64_t>(r.height());
        QRegion left = damage; // nothing copied into these yet
        const std::vector<FrameDamage::Unit>& units = kept.units();
        const auto firstMeeting = [&](std::size_t u, const QRegion& area) {
            while (u < units.size() && !area.intersects(units[u].pixels))
                ++u;
            return u;
        };
        std::optional<CopiedRaster> next; // the copy of the unit after `from` asked for already
        std::size_t nextUnit = units.size();
        for (std::size_t from = 0; !left.isEmpty();) {
            const std::size_t u = firstMeeting(from, left);
            const std::optional<CopiedRaster> copied =
                u == nextUnit ? next : u < units.size() ? copiedRaster(units[u]) : std::nullopt;
            if (!copied)
                break;
            // Held by a reference of its own: asking whether the next unit is copied may draw that unit's
            // picture anew, and the cache may then let this one go.
            const QImage source = copied->raster->image;
            // Its clear margin within the damage is left to the next unit drawn there only when that unit
            // is copied too; under any other it would only be cleared, and copying the margin's rows with
            // the rest clears it in as few passes.
            QRegion stretches = copied->raster->stretches
                                    ? copied->raster->stretches->translated(copied->placed.topLeft())
                                    : nonZeroRegion(copied->raster->rows, copied->placed);
            const QRegion margin = left.intersected(copied->placed).subtracted(stretches);
            nextUnit = margin.isEmpty() ? units.size() : firstMeeting(u + 1, margin);
            next = nextUnit < units.size() ? copiedRaster(units[nextUnit]) : std::nullopt;
            if (!next)
                stretches = QRegion(copied->placed);
            for (const QRect& r : left.intersected(stretches)) {
                statistics_.copiedPixels += static_cast<std::uint64_t>(r.width()) * static_cast<std::uint64_t>(r.height());
                copyPlacedRows(frame, r, source, copied->placed.topLeft());
            }
            copies.push_back({u, damage.subtracted(left)});
            left -= stretches;
            from = u + 1;
        }
        for (const QRect& r : left)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memset(bits + y * stride + std::size_t(r.left()) * 4, 0, std::size_t(r.width()) * 4);
    };
    if (change.whole) {
        clearOrCopy(QRegion(frame.rect()));
        drawUnits(nullptr, nullptr);
    } else if (!change.rects.empty()) {
        // Damaged rectangles may overlap; the region's rectangles do not.
        QRegion damage;
        for (const QRect& r : change.rects)
            damage += r;
        const std::vector<QRect> pieces(damage.begin(), damage.end());
        clearOrCopy(damage);
        painter.resetTransform();
        painter.setClipRegion(damage);
        drawUnits(&pieces, &damage);
        painter.setClipping(false);
    }
    painter.end();
    frame.setDevicePixelRatio(scale);
    // The answers name groups of this frame's tree, which the next frame replaces.
    sameAsKept_.clear();
    endFrame();
}

std::optional<LayerRenderer::CopiedRaster> LayerRenderer::copiedRaster(const FrameDamage::Unit& unit)
{
    // What drawGroup does with a keyed group: its kept raster composited at the group's opacity and
    // blend mode, tinted by its colour effects. Only a plain source-over draw at full opacity whose
    // placement moves by whole pixels lands the raster's pixels unchanged.
    const GroupLayer* group = unit.layer ? unit.layer->group() : nullptr;
    if (!group || group->key.empty() || group->children.empty() || group->blendMode != BlendMode::normal ||
        group->hasColourEffects() || !(unit.opacity * std::min(group->opacity, 1.0) >= 1))
        return std::nullopt;
    const QTransform device = toQTransform(group->transform) * unit.device;
    if (!isFinite(device))
        return std::nullopt;
    const double scale = keyedRasterScale(*group, unit.device);
    const CachedRaster* raster = groupRaster(*group, scale);
    if (!raster || raster->image.isNull() || raster->image.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform placement = QTransform::fromTranslate(raster->origin.x(), raster->origin.y()) *
                                 QTransform::fromScale(1 / scale, 1 / scale) * device;
    if (placement.type() > QTransform::TxTranslate || std::abs(placement.dx() - std::round(placement.dx())) >= 1e-3 ||
        std::abs(placement.dy() - std::round(placement.dy())) >= 1e-3 || std::abs(placement.dx()) > 1e7 ||
        std::abs(placement.dy()) > 1e7)
        return std::nullopt;
    const QPoint offset(static_cast<int>(std::round(placement.dx())), static_cast<int>(std::round(placement.dy())));
    return CopiedRaster{raster, raster->image.rect().translated(offset)};
}

bool LayerRenderer::copyOntoClear(const Layer& layer, const QTransform& toImage, QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const std::optional<CopiedRaster> copied = copiedRaster(FrameDamage::Unit{&layer, toImage, 1, QRect(), std::nullopt});
    if (!copied)
        return false;
    // Only its drawn part holds pixels; the rest of the image is clear already.
    const QRect drawn = copied->raster->drawn.value_or(copied->raster->image.rect()).translated(copied->placed.topLeft());
    const QRect part = drawn.intersected(copied->placed).intersected(image.rect());
    copyPlacedRows(image, part, copied->raster->image, copied->placed.topLeft());
    return true;
}

void LayerRenderer::collectUnits(const std::vector<Layer>& layers, const QTransform& device, double opacity, int depth,
                                 std::vector<FrameDamage::Unit>& units)
{
    // Deeper plain groups are one unit each. A ring's body lies several plain groups down: opened only a
    // few levels, it stays one unit as large as the ring, redrawn whenever anything in it changes. Opened
    // much deeper, a hovered ring's frames pay more for their many small units than the redraw saves
    // (eight levels measured best over warm frames and fans together; four and sixteen each lost on one).
    constexpr int kDeepest = 8;
    for (const Layer& layer : layers) {
        const GroupLayer* group = layer.group();
        if (group && depth < kDeepest && drawsChildrenStraight(*group)) {
            // What drawGroup does with a plain group: nothing, or its children straight into the target.
            const QTransform inner = toQTransform(group->transform) * device;
            const double faded = opacity * std::min(group->opacity, 1.0);
            if (group->children.empty() || !(group->opacity > 0) || !isFinite(inner) || invisible(faded))
                continue;
            collectUnits(group->children, inner, faded, depth + 1, units);
            continue;
        }
        units.push_back({&layer, device, opacity, QRect(), landingOf(layer, device)});
    }
}

std::optional<FrameDamage::Unit::Landing> LayerRenderer::landingOf(const Layer& layer, const QTransform& device)
{
    // What drawKeyed does with a keyed group whose placement only moves: its picture's pixels land on whole
    // pixels, the offset rounded (by the compositor as by Qt). Only plain colours and the blends the
    // compositor draws itself; a tint may be drawn from a copy on one frame and in passing on the next.
    const GroupLayer* group = layer.group();
    // A plain group around one keyed group that neither brightens nor tints it draws that group's picture
    // as it is (drawGroup), moved by both transforms and faded by both opacities.
    if (group && group->key.empty() && brightensOneRaster(*group) && group->brightness == 0 && !group->hasColourEffects())
        return landingOf(group->children.front(), toQTransform(group->transform) * device);
    if (!group || group->key.empty() || group->hasColourEffects() ||
        (group->blendMode != BlendMode::normal && group->blendMode != BlendMode::plusLighter &&
         group->blendMode != BlendMode::screen))
        return std::nullopt;
    const double scale = keyedRasterScale(*group, device);
    const QTransform placed = toQTransform(group->transform) * device;
    // The picture, kept at `scale`, is then placed by its raster's origin (whole pixels) and this move.
    if (!(scale > 0) || !isFinite(placed) || placed.m11() != scale || placed.m22() != scale || placed.m12() != 0 ||
        placed.m21() != 0 || placed.m13() != 0 || placed.m23() != 0 || placed.m33() != 1)
        return std::nullopt;
    // Never from about a half: each way of rounding lands there alike only away from it (the draw rounds
    // the move plus the origin, and Qt each edge of the picture).
    const auto whole = [](double d) -> std::optional<int> {
        if (!(std::abs(d) < kFarthest) || std::abs(d - std::floor(d) - 0.5) < 1e-6)
            return std::nullopt;
        return static_cast<int>(std::lround(d));
    };
    const std::optional<int> x = whole(placed.dx()), y = whole(placed.dy());
    if (!x || !y)
        return std::nullopt;
    return FrameDamage::Unit::Landing{QPoint(*x, *y), scale};
}

bool LayerRenderer::drawnFromKept(const FrameDamage::Unit& unit)
{
    // drawKeyed draws the group from the raster kept under its key at its scale when that raster holds the
    // group's content; the answer is kept so that measuring and drawing do not compare again.
    const GroupLayer* group = unit.layer ? unit.layer->group() : nullptr;
    if (group && group->key.empty() && group->children.size() == 1)
        group = group->children.front().group(); // the keyed group a plain one finishes
    if (!group || group->key.empty() || !unit.landing)
        return false;
    const CachedRaster* raster = cache_.find(group->key, unit.landing->scale);
    const auto* content = raster ? std::get_if<GroupLayer>(&raster->content) : nullptr;
    if (!content)
        return false;
    if (std::find(sameAsKept_.begin(), sameAsKept_.end(), std::pair(group, raster)) != sameAsKept_.end())
        return true;
    if (!content->sameContent(*group))
        return false;
    sameAsKept_.push_back({group, raster});
    return true;
}

namespace {

// A layer that draws no pixel whatever its placement: groups holding nothing but such layers, shapes
// without a path or paint, empty texts. Effects act on a group's content, so none of them adds any.
bool drawsNothing(const Layer& layer)
{
    if (const GroupLayer* group = layer.group())
        return std::all_of(group->children.begin(), group->children.end(), [](const Layer& child) { return drawsNothing(child); });
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node))
        return shape->path.isEmpty() || (!shape->fill && !(shape->stroke && shape->stroke->width > 0));
    if (const auto* text = std::get_if<TextLayer>(&layer.node))
        return text->text.empty() || !(text->colour.alpha > 0);
    return false;
}

} // namespace

QRect LayerRenderer::unitPixels(const Layer& layer, const QTransform& device, const QRect& image)
{
    const GroupLayer* group = layer.group();
    if (!group)
        return boundsPixels(layer, device, image);
    const QTransform inner = toQTransform(group->transform) * device;
    if (!isFinite(inner))
        return boundsPixels(layer, device, image);
    if (!group->key.empty()) {
        // A glyph's raster is kept with room for its shadow's reach, most of it clear: its damage, and
        // all that is drawn again under it, is only the part that holds pixels. Only "keep what is there
        // where this is opaque" changes pixels where the raster is clear.
        const double scale = keyedRasterScale(*group, device);
        const CachedRaster* raster = scale > 0 ? cache_.find(group->key, scale) : nullptr;
        const auto* content = raster ? std::get_if<GroupLayer>(&raster->content) : nullptr;
        if (!content || group->blendMode == BlendMode::destinationIn || group->children.empty() ||
            !content->sameContent(*group))
            return boundsPixels(layer, device, image);
        // Drawing this group asks the same question of the same raster: it is answered once.
        sameAsKept_.push_back({group, raster});
        if (raster->image.isNull())
            return QRect();
        const QRect drawn = raster->drawn.value_or(raster->image.rect());
        if (drawn.isEmpty())
            return QRect();
        const QTransform placement = QTransform::fromTranslate(raster->origin.x(), raster->origin.y()) *
                                     QTransform::fromScale(1 / scale, 1 / scale) * inner;
        const QRectF mapped = placement.mapRect(QRectF(drawn));
        if (!isSane(mapped))
            return image;
        // Filtering and Qt's rounding of a placed picture's edge reach a pixel past it; one more for
        // rounding of the placement itself.
        return mapped.toAlignedRect().adjusted(-2, -2, 2, 2).intersected(image);
    }
    // A plain group draws its children straight into the target, and one that only brightens or tints
    // a keyed group draws that group's raster: each touches what its children touch (brightness and
    // tints leave clear pixels clear).
    if (!brightensOneRaster(*group) && needsOffscreen(*group, clipCutsNothing(*group)))
        return boundsPixels(layer, device, image);
    QRect touched;
    for (const Layer& child : group->children)
        touched |= unitPixels(child, inner, image);
    return touched;
}

bool LayerRenderer::differingPixels(const Layer& now, const Layer& kept, const QTransform& device, const QRect& image,
                                    std::vector<QRect>& damage)
{
    // Only a group that draws its children straight into the target, each child over what the ones
    // before it drew: a pixel no changed child touches then ends as it was. A group drawn offscreen first
    // (blurred, shadowed, reduced) can spread a child's change past the child's own pixels.
    const GroupLayer* a = now.group();
    const GroupLayer* b = kept.group();
    if (!a || !b || a->children.size() != b->children.size() ||
        a->transform != b->transform || a->opacity != b->opacity || a->blendMode != b->blendMode ||
        a->multiply != b->multiply || a->contrast != b->contrast || a->saturation != b->saturation ||
        a->rasterScale != b->rasterScale || a->clip != b->clip || !sameSubtree(a->mask, b->mask) ||
        a->shadow != b->shadow || a->blurRadius != b->blurRadius || a->brightness != b->brightness ||
        a->compositingGroup != b->compositingGroup)
        return false;
    if (!drawsChildrenStraight(*a) || !drawsChildrenStraight(*b))
        return false;
    const QTransform inner = toQTransform(a->transform) * device;
    if (!isFinite(inner))
        return false;
    for (std::size_t i = 0; i < a->children.size(); ++i) {
        const Layer& x = a->children[i];
        const Layer& y = b->children[i];
        // Two plain groups are compared child by child at once: asked first whether they are equal, a
        // change deep inside would be looked for again at every level down to it (a lamp fading over a
        // seat compared the seat's whole body once a level). A clip is measured to tell whether it cuts:
        // such groups are compared whole first.
        const GroupLayer* gx = x.group();
        const GroupLayer* gy = y.group();
        const bool opened = gx && gy && gx->key.empty() && gy->key.empty() && !gx->clip && !gy->clip;
        if (opened && differingPixels(x, y, inner, image, damage))
            continue;
        if (x == y || (!opened && differingPixels(x, y, inner, image, damage)))
            continue;
        damage.push_back(unitPixels(x, inner, image));
        // Measuring notes the groups found equal to their kept rasters for drawing them; the last frame's
        // groups are not drawn again.
        const std::size_t noted = sameAsKept_.size();
        damage.push_back(unitPixels(y, inner, image));
        sameAsKept_.resize(std::min(noted, sameAsKept_.size()));
    }
    return true;
}

// Extra pixels beyond a layer's bounds that its drawing can reach: blurs and shadows are box passes
// whose tails and rounding reach a few pixels past three deviations, and a raster drawn at a reduced
// share is filtered up by a pixel of its own, several of the target's.
int LayerRenderer::softReach(const Layer& layer, double pixelsPerPoint)
{
    const GroupLayer* group = layer.group();
    if (!group)
        return 0;
    int reach = 0;
    if (group->blurRadius > 0 || group->shadow)
        reach = 8;
    if (group->rasterScale < 1 || group->blurRadius > 0) {
        // A blur of a few points is worked at as little as a quarter of the pixels (rasterShare), its
        // box passes then reaching a few of those coarse pixels further.
        const double share = std::min(group->blurRadius > 0 ? 0.25 : 1.0, std::clamp(finiteOr(group->rasterScale, 1), 0.1, 1.0));
        reach += static_cast<int>(std::ceil(4 * std::max(1.0, pixelsPerPoint) / share));
    }
    // The children show only where the mask draws. When their bounds hold the mask's, the group's bounds
    // are the mask's, and what the children reach past their own bounds lies past the mask: only the
    // mask's reach counts. Otherwise a child's soft edge may show inside the mask past the group's bounds.
    bool maskBoundsAll = false;
    if (group->mask) {
        const QRectF masked = bounds(*group->mask);
        QRectF children;
        for (const Layer& child : group->children) {
            const QRectF b = bounds(child);
            if (!b.isEmpty() && isSane(b))
                children = children.isNull() ? b : children.united(b);
        }
        maskBoundsAll = !masked.isEmpty() && isSane(masked) && children.contains(masked);
        reach = std::max(reach, softReach(*group->mask, pixelsPerPoint));
    }
    if (!maskBoundsAll)
        for (const Layer& child : group->children)
            reach = std::max(reach, softReach(child, pixelsPerPoint));
    return reach;
}

const CachedRaster& LayerRenderer::storeKept(const std::string& key, double scale, CachedRaster raster)
{
    // Storing may evict, and a raster stored anew holds other content: earlier answers no longer hold.
    sameAsKept_.clear();
    // An evicted picture's memory is kept for the next picture of its size: a cycle of pictures longer
    // than the bound (a pulse kept tick by tick) would otherwise fault in a fresh image every tick.
    std::vector<CachedRaster> dropped;
    const CachedRaster& kept = cache_.store(key, scale, std::move(raster), &dropped);
    for (CachedRaster& old : dropped)
        scratch_.give(std::move(old.image), std::move(old.rows));
    return kept;
}

std::optional<CachedRaster> LayerRenderer::takeKept(const std::string& key, double scale)
{
    sameAsKept_.clear();
    return cache_.take(key, scale);
}

double LayerRenderer::keyedRasterScale(const GroupLayer& group, const QTransform& device)
{
    const double pixelsPerPoint = rasterScale(device);
    return pixelsPerPoint * rasterShare(group, pixelsPerPoint);
}

QRect LayerRenderer::boundsPixels(const Layer& layer, const QTransform& device, const QRect& image)
{
    const QRectF local = bounds(layer);
    if (local.isEmpty()) {
        // A plain group whose content lies beyond reason draws its children all the same; one that holds
        // only groups with nothing in them draws nothing at all, wherever it stands.
        const GroupLayer* group = layer.group();
        return group && group->key.empty() && !drawsNothing(layer) ? image : QRect();
    }
    const QRectF mapped = device.mapRect(local);
    if (!isSane(mapped))
        return image;
    // Antialiased edges and smooth filtering reach a pixel past the bounds; one more for rounding.
    const int margin = 2 + softReach(layer, scaleOf(device));
    return mapped.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(image);
}

void LayerRenderer::warm(const LayerTree& tree, double scale)
{
    if (CacheRegistry::keepsNothing()) return; // nothing warmed would be kept
    warmLayers(tree.layers, QTransform::fromScale(scale, scale));
    endFrame();
}

void LayerRenderer::warmLayers(const std::vector<Layer>& layers, const QTransform& device)
{
    for (const Layer& layer : layers) {
        if (const auto* group = layer.group()) {
            const QTransform inner = toQTransform(group->transform) * device;
            const double pixelsPerPoint = rasterScale(device);
            if (!group->key.empty() && groupRaster(*group, pixelsPerPoint * rasterShare(*group, pixelsPerPoint)))
                continue;
            warmLayers(group->children, inner);
        } else if (const auto* function = std::get_if<ColorFunctionLayer>(&layer.node)) {
            functionRaster(*function, function->pixelsPerPoint > 0 ? function->pixelsPerPoint : rasterScale(device));
        }
    }
}

void LayerRenderer::drawLayers(const std::vector<Layer>& layers, const Target& target)
{
    for (const Layer& layer : layers)
        drawLayer(layer, target);
}

void LayerRenderer::drawLayer(const Layer& layer, const Target& target)
{
    std::visit(
        [&](const auto& node) {
            using T = std::decay_t<decltype(node)>;
            if constexpr (std::is_same_v<T, GroupLayer>)
                drawGroup(node, target);
            else if constexpr (std::is_same_v<T, ShapeLayer>)
                drawShape(node, target);
            else if constexpr (std::is_same_v<T, TextLayer>)
                drawText(node, target);
            else if constexpr (std::is_same_v<T, ImageLayer>)
                drawImage(node, target);
            else
                drawColorFunction(node, target);
        },
        layer.node);
}

void LayerRenderer::drawShape(const ShapeLayer& shape, const Target& target)
{
    if (shape.path.isEmpty() || (!shape.fill && !shape.stroke))
        return;
    QPainter& painter = *target.painter;
    setPixelTransform(painter, target.device, target.toWorld);
    if (shape.fill)
        painter.fillPath(toQPainterPath(shape.path), toQBrush(*shape.fill));
    if (shape.stroke && shape.stroke->width > 0 && !fillRoundStroke(painter, shape.path, *shape.stroke, target.clip))
        painter.strokePath(toQPainterPath(shape.path), toQPen(*shape.stroke));
}

void LayerRenderer::drawText(const TextLayer& text, const Target& target)
{
    if (text.text.empty() || !(text.colour.alpha > 0) || !std::isfinite(text.anchor.x) || !std::isfinite(text.anchor.y))
        return;
    const QPainterPath& path = textShaper_.shape(text).path;
    QPainter& painter = *target.painter;
    setPixelTransform(painter, QTransform::fromTranslate(text.anchor.x, text.anchor.y) * target.device,
                      target.toWorld);
    painter.fillPath(path, toQColor(text.colour));
}

void LayerRenderer::drawImage(const ImageLayer& image, const Target& target)
{
    if (!image.pixels || !image.pixels->isValid() || image.frame.isEmpty() || !isSane(toQRect(image.frame)))
        return;
    QPainter& painter = *target.painter;
    setPixelTransform(painter, target.device, target.toWorld);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, image.smooth);
    painter.drawImage(toQRect(image.frame), drawable(image));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QImage LayerRenderer::drawable(const ImageLayer& image)
{
    // Qt draws RGBA bytes by converting every pixel at every draw; an image drawn again (a desktop
    // picture behind glass, a texture) keeps its converted pixels under its content id.
    const PixelBuffer& pixels = *image.pixels;
    for (const ConvertedImage& kept : converted_)
        if (kept.contentId == image.contentId && kept.pixels.lock() == image.pixels)
            return kept.image;
    const QImage wrapped(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                         QImage::Format_RGBA8888_Premultiplied);
    QImage ready = wrapped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    constexpr std::size_t kKept = 8;
    if (converted_.size() >= kKept)
        converted_.erase(converted_.begin());
    converted_.push_back({image.contentId, image.pixels, ready});
    return ready;
}

const CachedRaster* LayerRenderer::functionRaster(const ColorFunctionLayer& function, double pixelsPerPoint)
{
    if (function.frame.isEmpty() || !isSane(toQRect(function.frame)) || !(pixelsPerPoint > 0) ||
        !std::isfinite(pixelsPerPoint))
        return nullptr;
    const std::string key = "function:" + function.key;
    std::optional<CachedRaster> earlier;
    if (const CachedRaster* cached = cache_.find(key, pixelsPerPoint)) {
        const auto* identity = std::get_if<ColorFunctionLayer>(&cached->content);
        if (identity && *identity == function)
            return cached;
        // The same base over the same frame at another time: where it covers is known already.
        if (identity && identity->frame == function.frame && identity->pixelsPerPoint == function.pixelsPerPoint &&
            sameSubtree(identity->coverage, function.coverage) && !cached->image.isNull())
            earlier = takeKept(key, pixelsPerPoint);
    }
    const double width = std::ceil(function.frame.width * pixelsPerPoint - 1e-9);
    const double height = std::ceil(function.frame.height * pixelsPerPoint - 1e-9);
    if (!(width >= 1 && height >= 1) || width * height > double(kLargestRaster))
        return nullptr;
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    CachedRaster raster{function, QImage(), QPoint(0, 0), std::nullopt, nullptr};
    if (earlier && earlier->image.size() == size && earlier->covered) {
        // Its pixels outside the covered runs are clear already; the runs are all drawn again.
        raster.image = std::move(earlier->image);
        raster.covered = std::move(earlier->covered);
    } else {
        raster.image = clearImage(size);
        QImage coverage;
        if (function.coverage) {
            coverage = clearImage(size);
            QPainter painter(&coverage);
            painter.setRenderHint(QPainter::Antialiasing);
            const QTransform toPixels = QTransform::fromTranslate(-function.frame.x, -function.frame.y) *
                                        QTransform::fromScale(pixelsPerPoint, pixelsPerPoint);
            drawLayer(*function.coverage, Target{&painter, toPixels, 1, coverage.rect()});
        }
        // The covered stretches of each row, with their coverage (the whole frame without a base).
        auto covered = std::make_shared<FunctionCoverage>();
        for (int y = 0; y < size.height(); ++y) {
            const auto* line = function.coverage ? reinterpret_cast<const QRgb*>(coverage.constScanLine(y)) : nullptr;
            for (int x = 0; x < size.width();) {
                if (line && qAlpha(line[x]) == 0) {
                    ++x;
                    continue;
                }
                FunctionCoverage::Run run{y, x, 0, covered->values.size()};
                for (; x < size.width() && (!line || qAlpha(line[x]) != 0); ++x)
                    covered->values.push_back(line ? static_cast<std::uint8_t>(qAlpha(line[x])) : 255);
                run.length = x - run.x;
                covered->runs.push_back(run);
            }
        }
        raster.covered = std::move(covered);
    }
    // Straight colours to premultiplied pixels; values are in 0 … 255 here, so adding a half and
    // truncating rounds them.
    const auto pixel = [](const Rgba& c) {
        auto channel = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
        const double a = channel(c.alpha);
        const auto level = [](double v) { return static_cast<int>(v * 255 + 0.5); };
        return qRgba(level(channel(c.red) * a), level(channel(c.green) * a), level(channel(c.blue) * a), level(a));
    };
    std::vector<Rgba>& colours = rowColours_;
    for (const FunctionCoverage::Run& run : raster.covered->runs) {
        auto* row = reinterpret_cast<QRgb*>(raster.image.scanLine(run.y)) + run.x;
        const double y = function.frame.y + (run.y + 0.5) / pixelsPerPoint;
        const std::uint8_t* values = raster.covered->values.data() + run.offset;
        if (function.row) {
            // One call a run: the caller's row terms are worked out once, not once a pixel.
            colours.assign(static_cast<std::size_t>(run.length), Rgba{0, 0, 0, 0});
            function.row(Vec2{function.frame.x + (run.x + 0.5) / pixelsPerPoint, y}, 1 / pixelsPerPoint, values, run.length,
                         function.time, colours.data());
            for (int i = 0; i < run.length; ++i)
                row[i] = pixel(colours[static_cast<std::size_t>(i)]);
            continue;
        }
        for (int i = 0; i < run.length; ++i) {
            if (!function.function) {
                row[i] = 0;
                continue;
            }
            const Vec2 point{function.frame.x + (run.x + i + 0.5) / pixelsPerPoint, y};
            row[i] = pixel(function.function(point, values[i] / 255.0, function.time));
        }
    }
    ++statistics_.functionEvaluations;
    return &storeKept(key, pixelsPerPoint, std::move(raster));
}

void LayerRenderer::drawColorFunction(const ColorFunctionLayer& function, const Target& target)
{
    const double pixelsPerPoint = function.pixelsPerPoint > 0 ? function.pixelsPerPoint : rasterScale(target.device);
    const CachedRaster* raster = functionRaster(function, pixelsPerPoint);
    if (!raster)
        return;
    QPainter& painter = *target.painter;
    setPixelTransform(painter, target.device, target.toWorld);
    painter.drawImage(toQRect(function.frame), raster->image);
}

QRectF LayerRenderer::bounds(const Layer& layer)
{
    if (const auto* group = layer.group())
        return toQTransform(group->transform).mapRect(contentBounds(*group));
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
        if (shape->path.isEmpty() || (!shape->fill && !shape->stroke))
            return {};
        if (shape->stroke && shape->stroke->width > 0)
            return toQRect(pathBounds_.strokeBounds(shape->path, *shape->stroke));
        return toQRect(shape->path.controlBounds());
    }
    if (const auto* text = std::get_if<TextLayer>(&layer.node)) {
        if (text->text.empty())
            return {};
        return textShaper_.shape(*text).path.boundingRect().translated(text->anchor.x, text->anchor.y);
    }
    if (const auto* image = std::get_if<ImageLayer>(&layer.node))
        return toQRect(image->frame);
    return toQRect(std::get<ColorFunctionLayer>(layer.node).frame);
}

bool LayerRenderer::clipCutsNothing(const GroupLayer& group)
{
    if (!group.clip)
        return false;
    const Box box = group.clip->controlBounds();
    if (*group.clip != Path::rect(box))
        return false;
    const QRectF kept = toQRect(box);
    for (const Layer& child : group.children) {
        const QRectF b = bounds(child);
        if (!b.isEmpty() && !kept.contains(b))
            return false;
    }
    return true;
}

bool LayerRenderer::drawsChildrenStraight(const GroupLayer& group)
{
    return group.key.empty() && !brightensOneRaster(group) && !needsOffscreen(group, clipCutsNothing(group));
}

QRectF LayerRenderer::contentBounds(const GroupLayer& group)
{
    QRectF r;
    for (const Layer& child : group.children) {
        const QRectF b = bounds(child);
        if (!b.isEmpty() && isSane(b))
            r = r.isNull() ? b : r.united(b);
    }
    if (group.clip)
        r = r.intersected(pathBounds_.curveBounds(*group.clip));
    if (group.mask)
        r = r.intersected(bounds(*group.mask));
    if (r.isEmpty() || !isSane(r))
        return {};
    const double blur = 3 * blurSigma(group);
    r.adjust(-blur, -blur, blur, blur);
    if (group.shadow) {
        const double reach = 3 * shadowSigma(*group.shadow);
        r = r.united(r.translated(group.shadow->offset.x, group.shadow->offset.y).adjusted(-reach, -reach, reach, reach));
    }
    return isSane(r) ? r : QRectF();
}

QImage LayerRenderer::rasteriseContent(const GroupLayer& group, const QTransform& toImage, QSize size, QRect* drawn)
{
    QImage image = scratch_.take(size);
    // Where the image may hold pixels, followed through each step when asked for: the children touch
    // what they would touch in a frame (what damage is worked out from), cuts only clear pixels, blurs
    // and the shadow spread them by their reach. A kept raster is scanned for its rows anyway.
    QRect touched = image.rect();
    if (drawn) {
        touched = QRect();
        for (const Layer& child : group.children)
            touched |= unitPixels(child, toImage, image.rect());
    }
    {
        // The first layer drawn, when it lands a kept picture unchanged (alone or first in plain groups
        // that draw their children straight through), is copied into the clear image: source over a
        // clear pixel is the source pixel. A seat fading in under its lamp starts from its picture.
        struct Level {
            const std::vector<Layer>* layers;
            QTransform device;
        };
        std::vector<Level> levels{{&group.children, toImage}};
        bool copied = false;
        while (!levels.back().layers->empty()) {
            const Level level = levels.back();
            const Layer& first = level.layers->front();
            if (copyOntoClear(first, level.device, image)) {
                copied = true;
                break;
            }
            const GroupLayer* plain = first.group();
            if (!plain || !(plain->opacity >= 1) || !drawsChildrenStraight(*plain))
                break;
            const QTransform inner = toQTransform(plain->transform) * level.device;
            if (!isFinite(inner))
                break;
            levels.push_back({&plain->children, inner});
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!copied) {
            drawLayers(group.children, Target{&painter, toImage, 1, image.rect()});
        } else {
            // The rest in drawing order: the copied layer's siblings, then those of each group around it.
            for (auto level = levels.rbegin(); level != levels.rend(); ++level)
                for (std::size_t i = 1; i < level->layers->size(); ++i)
                    drawLayer((*level->layers)[i], Target{&painter, level->device, 1, image.rect()});
        }
    }
    if (group.clip) {
        QImage coverage = scratch_.take(size);
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(toImage);
        const QPainterPath clip = toQPainterPath(*group.clip);
        painter.fillPath(clip, Qt::black);
        painter.end();
        keepWhereCovered(image, coverage);
        // Antialiasing reaches a pixel past the path's bounds; one more for rounding.
        const QRectF clipped = toImage.mapRect(clip.boundingRect());
        const QRect covered = isSane(clipped) ? clipped.toAlignedRect().adjusted(-2, -2, 2, 2) : image.rect();
        touched &= covered;
        scratch_.give(std::move(coverage), covered);
    }
    // A mask that is one kept picture (perhaps beside clear areas) cuts straight from it; any other draws
    // its coverage (kept while it holds).
    if (group.mask) {
        if (!cutToKeptMask(image, *group.mask, toImage))
            keepWhereCovered(image, maskCoverage(group.mask, toImage, size));
        if (drawn)
            touched &= unitPixels(*group.mask, toImage, image.rect());
    }
    if (group.brightness != 0 && std::isfinite(group.brightness))
        addBrightness(image, std::clamp(group.brightness, -1.0, 1.0)); // clear pixels stay clear
    const double scale = scaleOf(toImage);
    const auto spread = [&image](const QRect& r, double sigma) {
        const int reach = gaussianBlurReach(sigma, image.size());
        return r.isEmpty() ? r : r.adjusted(-reach, -reach, reach, reach).intersected(image.rect());
    };
    if (blurSigma(group) > 0) {
        gaussianBlur(image, blurSigma(group) * scale);
        touched = spread(touched, blurSigma(group) * scale);
    }
    if (group.shadow && group.shadow->colour.alpha > 0) {
        QImage shadow = scratch_.take(size);
        paintShadow(shadow, image, group.shadow->colour);
        gaussianBlur(shadow, shadowSigma(*group.shadow) * scale);
        const QRect shaded = spread(touched, shadowSigma(*group.shadow) * scale);
        const QPointF offset =
            toImage.map(QPointF(group.shadow->offset.x, group.shadow->offset.y)) - toImage.map(QPointF(0, 0));
        const QPoint moved(qRound(offset.x()), qRound(offset.y()));
        putUnder(image, shadow, moved);
        touched |= shaded.translated(moved).intersected(image.rect());
        scratch_.give(std::move(shadow), shaded);
    }
    if (drawn)
        *drawn = touched;
    return image;
}

namespace {

// Whether a layer leaves every pixel under it as it was, whatever it is drawn over: a shape with nothing
// to paint or painting only in clear colours, or a group that draws none (no children, no opacity) or
// whose children are all such and which composites them normally. Gradients and other blends answer no,
// as a blend may erase what is beneath even where the group's own pixels are clear.
bool leavesEveryPixel(const Layer& layer)
{
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
        const auto clear = [](const Fill& fill) {
            const Rgba* colour = std::get_if<Rgba>(&fill);
            return colour && colour->alpha <= 0;
        };
        return shape->path.isEmpty() || ((!shape->fill || clear(*shape->fill)) &&
                                         (!shape->stroke || !(shape->stroke->width > 0) || clear(shape->stroke->paint)));
    }
    const GroupLayer* group = layer.group();
    if (!group)
        return false;
    if (group->children.empty() || !(group->opacity > 0))
        return true;
    return group->key.empty() && group->blendMode == BlendMode::normal && group->brightness == 0 &&
           !group->hasColourEffects() &&
           std::all_of(group->children.begin(), group->children.end(), [](const Layer& child) { return leavesEveryPixel(child); });
}

// The kept group a mask's coverage is: the mask itself, or the one kept group inside a plain group whose
// other children draw nothing (clear areas that keep a sliding mask's size steady), placed by that
// group's transform. No group when the mask is anything else.
struct KeptCutter {
    const GroupLayer* group = nullptr;
    QTransform around;
};

KeptCutter keptCutterIn(const Layer* mask)
{
    const GroupLayer* outer = mask ? mask->group() : nullptr;
    if (!outer || !outer->key.empty())
        return {outer, QTransform()};
    if (!(outer->opacity >= 1) || needsOffscreen(*outer))
        return {};
    const GroupLayer* kept = nullptr;
    for (const Layer& child : outer->children) {
        if (leavesEveryPixel(child))
            continue;
        const GroupLayer* group = child.group();
        if (kept || !group || group->key.empty())
            return {};
        kept = group;
    }
    return {kept, toQTransform(outer->transform)};
}

} // namespace

bool LayerRenderer::cutToKeptMask(QImage& image, const Layer& mask, const QTransform& toImage)
{
    // A plain group around the kept picture whose other children draw nothing (clear areas that keep the
    // mask's size steady) draws the kept picture alone: it is placed by the group's transform and cut as
    // if it were the mask. Drawn into a clear coverage image, such a mask leaves its kept raster's pixels
    // there untouched: the raster is its own coverage, with no image to clear and draw into.
    const KeptCutter cutter = keptCutterIn(&mask);
    const GroupLayer* group = cutter.group;
    if (!group || group->key.empty() || group->children.empty() || !(group->opacity >= 1) ||
        group->blendMode != BlendMode::normal || group->hasColourEffects())
        return false;
    const QTransform around = cutter.around * toImage;
    const QTransform device = toQTransform(group->transform) * around;
    if (!isFinite(device))
        return false;
    const double scale = keyedRasterScale(*group, around);
    const CachedRaster* raster = groupRaster(*group, scale);
    if (!raster)
        return false;
    const QTransform placement = QTransform::fromTranslate(raster->origin.x(), raster->origin.y()) *
                                 QTransform::fromScale(1 / scale, 1 / scale) * device;
    // A raster that is only moved lands on whole pixels, its offset rounded half away from zero (as Qt and
    // the compositor place it).
    if (placement.type() > QTransform::TxTranslate || !(std::abs(placement.dx()) < 1e6) || !(std::abs(placement.dy()) < 1e6))
        return false;
    if (raster->image.isNull()) {
        std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes())); // a mask of nothing
        return true;
    }
    keepWhereCovered(image, raster->image,
                     QPoint(static_cast<int>(std::lround(placement.dx())), static_cast<int>(std::lround(placement.dy()))));
    return true;
}

const QImage& LayerRenderer::maskCoverage(const std::shared_ptr<const Layer>& mask, const QTransform& toImage, QSize size)
{
    // A group that changes every frame under the same mask (a ring's body under its edge fade) would
    // otherwise draw the mask's gradient over its whole area on every frame.
    if (!keptMask_.coverage.isNull() && keptMask_.coverage.size() == size && keptMask_.toImage == toImage &&
        sameSubtree(keptMask_.mask, mask))
        return keptMask_.coverage;
    QImage coverage = scratch_.take(size);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLayer(*mask, Target{&painter, toImage, 1, coverage.rect()});
    painter.end();
    // Drawing the mask may have kept a mask of its own in the meantime; this one replaces it.
    if (!keptMask_.coverage.isNull())
        scratch_.give(std::move(keptMask_.coverage), keptMask_.drawn);
    const QRect drawn = unitPixels(*mask, toImage, coverage.rect());
    keptMask_ = KeptMask{mask, toImage, std::move(coverage), drawn};
    return keptMask_.coverage;
}

const CachedRaster* LayerRenderer::groupRaster(const GroupLayer& group, double scale)
{
    if (!(scale > 0))
        return nullptr;
    // The kept content is compared straight away: a hash would walk the whole subtree on every frame
    // where it holds (most), to spare a comparison that stops at the first difference.
    if (const CachedRaster* cached = cache_.find(group.key, scale)) {
        const auto* content = std::get_if<GroupLayer>(&cached->content);
        const bool answered = std::find(sameAsKept_.begin(), sameAsKept_.end(), std::pair(&group, cached)) != sameAsKept_.end();
        if (answered || (content && content->sameContent(group))) {
            ++statistics_.reused;
            return cached;
        }
        // Its content changed: the new pixels are drawn into the old raster's memory when the size holds.
        // Its rows say where it was drawn: only there must the memory be cleared again.
        if (std::optional<CachedRaster> stale = takeKept(group.key, scale))
            scratch_.give(std::move(stale->image), std::move(stale->rows));
    }
    const QRectF local = contentBounds(group);
    QRect pixels;
    if (!local.isEmpty()) {
        pixels = QRectF(local.x() * scale, local.y() * scale, local.width() * scale, local.height() * scale)
                     .toAlignedRect()
                     .adjusted(-1, -1, 1, 1); // room for antialiased edges
        if (qint64(pixels.width()) * pixels.height() > kLargestRaster)
            return nullptr;
    }
    GroupLayer content = group;
    content.transform = {};
    content.opacity = 1;
    content.blendMode = BlendMode::normal;
    content.multiply.reset();
    content.contrast = 1;
    content.saturation = 1;
    CachedRaster raster{std::move(content), QImage(), pixels.topLeft()};
    if (!pixels.isEmpty()) {
        if (auto picture = functionPictureAsRaster(group, scale)) {
            raster.image = std::move(picture->first);
            raster.origin = picture->second;
        } else {
            const QTransform toImage = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-pixels.x(), -pixels.y());
            raster.image = rasteriseContent(group, toImage, pixels.size());
        }
        raster.rows = RasterCompositor::nonZeroRows(raster.image);
        raster.drawn = drawnPart(raster.image, raster.rows);
        raster.stretches = nonZeroRegion(raster.rows, raster.image.rect());
    }
    ++statistics_.rasterised;
    return &storeKept(group.key, scale, std::move(raster));
}

std::optional<std::pair<QImage, QPoint>> LayerRenderer::functionPictureAsRaster(const GroupLayer& group, double scale)
{
    // Drawn onto a clear raster at a whole-pixel offset and its own size, a picture is copied pixel for
    // pixel (source over clear is the source): a rim's picture of a ring's size would be cleared, copied
    // and scanned on every tick. Sharing it costs nothing while neither changes, and the function draws
    // its next tick into memory of its own once the group's stale raster has let go of it.
    if (group.children.size() != 1 || group.clip || group.mask || (group.brightness != 0 && std::isfinite(group.brightness)) ||
        blurSigma(group) > 0 || (group.shadow && group.shadow->colour.alpha > 0) || group.blendMode == BlendMode::destinationIn)
        return std::nullopt;
    const auto* function = std::get_if<ColorFunctionLayer>(&group.children.front().node);
    if (!function)
        return std::nullopt;
    const double pixelsPerPoint = function->pixelsPerPoint > 0 ? function->pixelsPerPoint : rasterScale(QTransform::fromScale(scale, scale));
    if (pixelsPerPoint != scale)
        return std::nullopt;
    const double edges[] = {function->frame.x * scale, function->frame.y * scale, function->frame.width * scale,
                            function->frame.height * scale};
    for (double edge : edges)
        if (!(std::abs(edge) < 1e7) || std::abs(edge - std::round(edge)) > 1e-9)
            return std::nullopt;
    const CachedRaster* raster = functionRaster(*function, pixelsPerPoint);
    if (!raster || raster->image.format() != QImage::Format_ARGB32_Premultiplied ||
        raster->image.size() != QSize(static_cast<int>(std::lround(edges[2])), static_cast<int>(std::lround(edges[3]))))
        return std::nullopt;
    // The group's own raster keeps a clear pixel round its content: filtering a scaled or turned draw
    // past the picture's edge must read clear pixels here too.
    if (!RasterCompositor::clearRing(raster->image, raster->image.rect()))
        return std::nullopt;
    return std::pair(raster->image, QPoint(static_cast<int>(std::lround(edges[0])), static_cast<int>(std::lround(edges[1]))));
}

// Draws `image` whose pixels `placement` maps to the target's pixels. Qt spreads a draw of more
// than about 96 lines over its thread pool; for images the size of a seat the hand-over costs far
// more than it saves (ten times more on a busy machine), so draws go in bands just under that,
// each clipped in target pixels so that filtering across band edges stays seamless.
bool LayerRenderer::drawPlaced(QPainter& painter, const QImage& image, const QTransform& placement,
                               const Target& target, const QRect& source, const RasterCompositor::Rows* rows,
                               const PixelTint* tint)
{
    const int band = kSerialBand;
    const QRectF part = source.isNull() ? QRectF(image.rect()) : QRectF(source);
    const QRect area = placement.mapRect(part).toAlignedRect().intersected(target.pixels);
    if (area.isEmpty())
        return true;
    setPixelTransform(painter, placement, target.toWorld);
    if (compositeDirectly(painter, image, part.toRect(), rows, target.clip, tint))
        return true;
    if (tint)
        return false;
    // Without antialiasing: a raster ends in a clear margin (a kept one is rasterised a pixel larger than
    // its content, an offscreen group's is clear past its content), so antialiasing its outline changes
    // no pixel, but it sends Qt's draw of a turned or scaled image through coverage spans that cost
    // several times the filtering itself.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (area.height() <= band) {
        setPixelTransform(painter, placement, target.toWorld);
        painter.drawImage(part, image, part);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        return true;
    }
    // Each band stays within whatever clip the caller set (a widget's update region, say).
    const bool outerClip = painter.hasClipping();
    for (int y = area.top(); y <= area.bottom(); y += band) {
        if (outerClip)
            painter.save();
        setPixelTransform(painter, QTransform(), target.toWorld);
        painter.setClipRect(QRect(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y)),
                            outerClip ? Qt::IntersectClip : Qt::ReplaceClip);
        setPixelTransform(painter, placement, target.toWorld);
        painter.drawImage(part, image, part);
        if (outerClip)
            painter.restore();
    }
    if (!outerClip)
        painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    return true;
}

bool LayerRenderer::drawHeld(QPainter& painter, const QImage& image, const QTransform& placement, const Target& target,
                             const QRect& source, const RasterCompositor::Rows* rows)
{
    const QRect part = source.isNull() ? image.rect() : source;
    if (placement.mapRect(QRectF(part)).toAlignedRect().intersected(target.pixels).isEmpty())
        return false;
    setPixelTransform(painter, placement, target.toWorld);
    // Only a draw the compositor would filter itself, scaled or turned: its held picture is then its very
    // pixels. A draw that only moves has nothing to hold.
    const QTransform device = painter.deviceTransform();
    if (device.type() < QTransform::TxScale || !painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    const std::optional<DirectTarget> direct = directTarget(painter, target.clip);
    if (!direct)
        return false;
    const HeldPictures::Held* held = held_.find(image, part, device, rows);
    if (!held || !compositeInto(*direct, painter, held->image, held->image.rect(),
                                QTransform::fromTranslate(held->origin.x(), held->origin.y()), &held->rows, nullptr))
        return false;
    ++statistics_.heldDraws;
    return true;
}

bool LayerRenderer::drawKeyed(const GroupLayer& group, const Target& target, const GroupLayer* finish)
{
    if (group.children.empty() || invisible(target.painter->opacity() * std::min(group.opacity, 1.0)))
        return true;
    const QTransform device = toQTransform(group.transform) * target.device;
    if (!isFinite(device))
        return true;
    const double scale = keyedRasterScale(group, target.device);
    const CachedRaster* raster = groupRaster(group, scale);
    if (!raster)
        return false;
    if (raster->image.isNull())
        return true;
    // Only "keep what is there where this is opaque" acts where the raster is clear.
    const std::optional<QRect> drawn = group.blendMode == BlendMode::destinationIn ? std::nullopt : raster->drawn;
    if (drawn && drawn->isEmpty())
        return true; // nothing was drawn
    QRect source = drawn.value_or(QRect());
    QPainter& painter = *target.painter;
    painter.save();
    QTransform placement = QTransform::fromTranslate(raster->origin.x(), raster->origin.y()) *
                           QTransform::fromScale(1 / scale, 1 / scale) * device;
    // A turned picture keeps a clear pixel round its drawn part: the filter then fades its edge out as
    // the picture itself does (instead of repeating its edge pixels past it), and the compositor draws it.
    if (placement.type() > QTransform::TxScale && drawn)
        source = drawn->adjusted(-1, -1, 1, 1).intersected(raster->image.rect());
    // A placement that only moves by whole pixels draws the raster untouched.
    if (placement.type() <= QTransform::TxTranslate && std::abs(placement.dx() - std::round(placement.dx())) < 1e-3 &&
        std::abs(placement.dy() - std::round(placement.dy())) < 1e-3)
        placement = QTransform::fromTranslate(std::round(placement.dx()), std::round(placement.dy()));
    painter.setOpacity(painter.opacity() * std::min(group.opacity, 1.0));
    painter.setCompositionMode(toCompositionMode(group.blendMode));
    const bool brightens = finish && finish->brightness != 0 && std::isfinite(finish->brightness);
    if (group.hasColourEffects() || brightens || (finish && finish->hasColourEffects())) {
        // The cached raster stays as it is; a tinted copy is kept per recipe, so a brightness or tint
        // that holds (or returns to a step seen before) is not made again.
        const QImage& kept = raster->image;
        const int step = brightens ? brightnessStep(std::clamp(finish->brightness, -1.0, 1.0)) : 0;
        TintRecipe recipe{kept.cacheKey(), step, colourRecipe(group), finish ? colourRecipe(*finish) : colourRecipe(GroupLayer{})};
        const QImage* tinted = tinted_.find(recipe);
        // A multiply and a brightness step act on each premultiplied pixel alone: the compositor applies
        // them to the kept raster's rows as it draws them, so a tint that changes from frame to frame makes
        // no copy of the whole raster per value. One asked for again (a light holding a step) gets its copy.
        const std::optional<PixelTint::Factors> own = multiplyFactors(group);
        const std::optional<PixelTint::Factors> last = finish ? multiplyFactors(*finish) : PixelTint().finish;
        if (!tinted && own && last && (tintedThisFrame_ >= TintedRasters::kCopiesPerFrame || !tinted_.worthCopying(recipe))) {
            const PixelTint tint{*own, step, *last};
            if (drawPlaced(painter, kept, placement, target, source, &raster->rows, &tint)) {
                painter.restore();
                return true;
            }
        }
        if (!tinted) {
            QImage copy = tinted_.reusable(kept.size());
            if (copy.isNull())
                copy = QImage(kept.size(), QImage::Format_ARGB32_Premultiplied);
            if (own && last) {
                // The compositor's own tint, row by row from the kept raster into the copy: one pass, the
                // same pixels as the effects applied to a copy of it one after another. Only each row's
                // stretch is tinted: the tint keeps clear pixels clear, so the rest is cleared.
                const PixelTint tint{*own, step, *last};
                const int width = copy.width();
                const bool stretches = raster->rows.first.size() == static_cast<std::size_t>(copy.height());
                for (int y = 0; y < copy.height(); ++y) {
                    auto* out = reinterpret_cast<std::uint32_t*>(copy.scanLine(y));
                    const auto* in = reinterpret_cast<const std::uint32_t*>(kept.constScanLine(y));
                    const int from = stretches ? std::max(0, raster->rows.first[static_cast<std::size_t>(y)]) : 0;
                    const int to = stretches ? std::min(width - 1, raster->rows.last[static_cast<std::size_t>(y)]) : width - 1;
                    if (from > to) {
                        std::fill(out, out + width, 0u);
                        continue;
                    }
                    std::fill(out, out + from, 0u);
                    tint.applyRow(out + from, in + from, to - from + 1);
                    std::fill(out + to + 1, out + width, 0u);
                }
            } else {
                for (int y = 0; y < copy.height(); ++y)
                    std::memcpy(copy.scanLine(y), kept.constScanLine(y), static_cast<std::size_t>(copy.width()) * 4);
                if (group.hasColourEffects())
                    applyColourEffects(copy, group);
                if (step != 0)
                    addBrightnessStep(copy, step);
                if (finish && finish->hasColourEffects())
                    applyColourEffects(copy, *finish);
            }
            tinted = &tinted_.store(recipe, std::move(copy));
            ++statistics_.tintedCopies;
            ++tintedThisFrame_;
        }
        // Tints and brightness leave clear pixels clear, so the kept raster's stretches hold for the copy.
        if (!drawHeld(painter, *tinted, placement, target, source, &raster->rows))
            drawPlaced(painter, *tinted, placement, target, source, &raster->rows);
    } else if (!drawHeld(painter, raster->image, placement, target, source, &raster->rows)) {
        drawPlaced(painter, raster->image, placement, target, source, &raster->rows);
    }
    painter.restore();
    return true;
}

bool LayerRenderer::drawMaskedScaled(const GroupLayer& group, const Target& target)
{
    // What drawKeyed would composite is the group's picture: its one kept child drawn into it scaled (or
    // copied), cut by its kept mask, nothing more done to it. Each piece of a soft light is such a group,
    // its light kept small and its mask a thin band: drawing it straight onto the target visits only the
    // band. A light whose mask slides over a kept picture (a glint's band along its line, a spill's light
    // over a seat's lit look) is one too, and would otherwise make its picture again on every frame of
    // the slide.
    const GroupLayer* child = group.children.size() == 1 ? group.children.front().group() : nullptr;
    const KeptCutter cutterFound = keptCutterIn(group.mask.get());
    const GroupLayer* cutter = cutterFound.group;
    if (!child || !cutter || group.clip || group.shadow || group.blurRadius > 0 || group.brightness != 0 ||
        group.hasColourEffects() || (group.blendMode != BlendMode::normal && group.blendMode != BlendMode::plusLighter) ||
        child->key.empty() || child->children.empty() || !(child->opacity > 0) || invisible(std::min(child->opacity, 1.0)) ||
        child->blendMode != BlendMode::normal || child->hasColourEffects() || cutter->key.empty() || cutter->key == child->key ||
        cutter->children.empty() || !(cutter->opacity >= 1) || cutter->blendMode != BlendMode::normal || cutter->hasColourEffects())
        return false;
    QPainter& painter = *target.painter;
    if (invisible(painter.opacity() * std::min(group.opacity, 1.0)))
        return false;
    // Only where the compositor would have drawn the group's picture (see compositeDirectly).
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || engine->type() != QPaintEngine::Raster ||
        (painter.hasClipping() && !target.clip))
        return false;
    auto& out = *static_cast<QImage*>(device);
    const QRegion system = engine->systemClip();
    if (!out.isDetached() || (!system.isEmpty() && system.rectCount() != 1))
        return false;
    // The group's picture as groupRaster would make it: its pixels, and the child and the mask placed there.
    const QTransform placed = toQTransform(group.transform) * target.device;
    const double scale = keyedRasterScale(group, target.device);
    // Asked first: a child copied at the picture's pixels whose picture holds is composited from it,
    // without measuring anything here.
    if (scale > 0 && keyedRasterScale(*child, QTransform::fromScale(scale, scale)) == scale && !changingStraight(group, scale))
        return false;
    const QRectF local = contentBounds(group);
    if (!isFinite(placed) || !(scale > 0) || local.isEmpty())
        return false;
    const QRect pixels =
        QRectF(local.x() * scale, local.y() * scale, local.width() * scale, local.height() * scale).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (qint64(pixels.width()) * pixels.height() > kLargestRaster || pixels.width() > 32767 || pixels.height() > 32767)
        return false;
    const QTransform toImage = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    const QTransform childDevice = toQTransform(child->transform) * toImage;
    const QTransform cutterDevice = toQTransform(cutter->transform) * cutterFound.around * toImage;
    if (!isFinite(childDevice) || !isFinite(cutterDevice))
        return false;
    const double childScale = keyedRasterScale(*child, toImage);
    const double cutterScale = keyedRasterScale(*cutter, toImage);
    const std::uint64_t evictions = cache_.evictions();
    const CachedRaster* picture = groupRaster(*child, childScale);
    const CachedRaster* cut = groupRaster(*cutter, cutterScale);
    // Keeping the mask's picture may have dropped the child's.
    if (!picture || !cut || cache_.evictions() != evictions || picture->image.isNull() || (picture->drawn && picture->drawn->isEmpty()))
        return false;
    QTransform toPiece = QTransform::fromTranslate(picture->origin.x(), picture->origin.y()) *
                         QTransform::fromScale(1 / childScale, 1 / childScale) * childDevice;
    // A child drawn at the picture's own pixels lands on whole pixels when within a hair of them, as
    // drawKeyed places it; one placed between pixels is left to the picture.
    if (toPiece.type() <= QTransform::TxTranslate) {
        if (!(std::abs(toPiece.dx() - std::round(toPiece.dx())) < 1e-3) || !(std::abs(toPiece.dy() - std::round(toPiece.dy())) < 1e-3))
            return false;
        toPiece = QTransform::fromTranslate(std::round(toPiece.dx()), std::round(toPiece.dy()));
    }
    const QTransform cutPlacement = QTransform::fromTranslate(cut->origin.x(), cut->origin.y()) *
                                    QTransform::fromScale(1 / cutterScale, 1 / cutterScale) * cutterDevice;
    if (toPiece.type() > QTransform::TxScale || cutPlacement.type() > QTransform::TxTranslate ||
        !(std::abs(cutPlacement.dx()) < 1e6) || !(std::abs(cutPlacement.dy()) < 1e6))
        return false;
    // The group's picture lands on the target as drawKeyed places it: a move, by whole pixels when within
    // a hair of them, through the painter's own transform.
    QTransform placement = QTransform::fromTranslate(pixels.x(), pixels.y()) * QTransform::fromScale(1 / scale, 1 / scale) * placed;
    if (placement.type() <= QTransform::TxTranslate && std::abs(placement.dx() - std::round(placement.dx())) < 1e-3 &&
        std::abs(placement.dy() - std::round(placement.dy())) < 1e-3)
        placement = QTransform::fromTranslate(std::round(placement.dx()), std::round(placement.dy()));
    painter.save();
    setPixelTransform(painter, placement, target.toWorld);
    const QTransform onTarget = painter.deviceTransform();
    painter.setOpacity(painter.opacity() * std::min(group.opacity, 1.0));
    const double opacity = painter.opacity();
    painter.restore();
    if (onTarget.type() > QTransform::TxTranslate || !(std::abs(onTarget.dx()) < 1e6) || !(std::abs(onTarget.dy()) < 1e6))
        return false;
    const auto roundLikeQt = [](double d) { return d >= 0.0 ? static_cast<int>(d + 0.5) : static_cast<int>(d - 0.5); };
    const QRect piece(QPoint(roundLikeQt(onTarget.dx()), roundLikeQt(onTarget.dy())), pixels.size());
    const QRect clip = system.isEmpty() ? out.rect() : system.boundingRect();
    std::vector<QRect>& pieces = clipPieces();
    pieces.clear();
    if (painter.hasClipping())
        for (const QRect& r : *target.clip)
            pieces.push_back(clip.intersected(r));
    else
        pieces.push_back(clip);
    const MaskedScaledDraw::Scaled scaled{&picture->image, picture->drawn.value_or(picture->image.rect()), toPiece,
                                          std::min(child->opacity, 1.0)};
    const MaskedScaledDraw::Mask mask{&cut->image,
                                      QPoint(static_cast<int>(std::lround(cutPlacement.dx())), static_cast<int>(std::lround(cutPlacement.dy()))),
                                      &cut->rows};
    return MaskedScaledDraw::draw(out, pieces, piece, scaled, mask, opacity,
                                  group.blendMode == BlendMode::plusLighter ? RasterCompositor::Blend::plus
                                                                           : RasterCompositor::Blend::sourceOver);
}

bool LayerRenderer::changingStraight(const GroupLayer& group, double scale)
{
    if (const CachedRaster* cached = cache_.find(group.key, scale)) {
        const auto* content = std::get_if<GroupLayer>(&cached->content);
        if (content && content->sameContent(group))
            return false;
    }
    auto last = changedStraight_.find(group.key);
    if (last != changedStraight_.end() && last->second.sameContent(group)) {
        changedStraight_.erase(last);
        return false;
    }
    if (last == changedStraight_.end() && changedStraight_.size() >= 256)
        changedStraight_.clear();
    changedStraight_[group.key] = group;
    return true;
}

void LayerRenderer::drawGroup(const GroupLayer& group, const Target& target)
{
    if (group.children.empty() || !(group.opacity > 0))
        return;
    QPainter& painter = *target.painter;
    const QTransform device = toQTransform(group.transform) * target.device;
    if (!isFinite(device))
        return;
    const double opacity = std::min(group.opacity, 1.0);
    if (invisible(painter.opacity() * opacity))
        return;

    if (!group.key.empty() && (drawMaskedScaled(group, target) || drawKeyed(group, target, nullptr)))
        return;
    if (brightensOneRaster(group)) {
        const GroupLayer& child = *group.children.front().group();
        if (!(child.opacity > 0))
            return;
        const Target inner{&painter, device, target.pixelRatio, target.pixels, target.toWorld, target.clip};
        const double before = painter.opacity();
        painter.setOpacity(before * opacity);
        const bool drawn = drawKeyed(child, inner, &group);
        painter.setOpacity(before);
        if (drawn)
            return;
    }

    if (!needsOffscreen(group, clipCutsNothing(group))) {
        const double before = painter.opacity();
        painter.setOpacity(before * opacity);
        drawLayers(group.children, Target{&painter, device, target.pixelRatio, target.pixels, target.toWorld, target.clip});
        painter.setOpacity(before);
        return;
    }

    // Offscreen in the target's own pixels, limited to what can show there (plus the reach of the
    // blur and the shadow, so content just outside still bleeds in).
    const QRectF local = contentBounds(group);
    if (local.isEmpty())
        return;
    double reach = 3 * blurSigma(group);
    if (group.shadow)
        reach += 3 * shadowSigma(*group.shadow) + std::hypot(group.shadow->offset.x, group.shadow->offset.y);
    const int margin = static_cast<int>(std::ceil(reach * scaleOf(device))) + 1;
    const QRect area = device.mapRect(local).toAlignedRect().adjusted(-1, -1, 1, 1)
                           .intersected(target.pixels.adjusted(-margin, -margin, margin, margin));
    if (area.isEmpty() || qint64(area.width()) * area.height() > kLargestRaster * 4)
        return;
    // A reduced raster covers the same area with fewer pixels and is drawn scaled up, smoothly.
    const double share = rasterShare(group, scaleOf(device));
    // Rounded up to whole blocks of 32 pixels (the rest stays clear), so content that moves inside the
    // group keeps one size of raster from frame to frame and its scratch image is reused.
    const auto block = [](double length) { return (std::max(1, static_cast<int>(std::ceil(length))) + 31) / 32 * 32; };
    const QSize pixels(block(area.width() * share), block(area.height() * share));
    QRect drawn;
    QImage image = rasteriseContent(
        group, device * QTransform::fromTranslate(-area.x(), -area.y()) * QTransform::fromScale(share, share), pixels, &drawn);
    if (group.hasColourEffects())
        applyColourEffects(image, group);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(toCompositionMode(group.blendMode));
    // In bands like a cached raster, which keeps this small draw off Qt's thread pool.
    drawPlaced(painter, image, QTransform::fromScale(1 / share, 1 / share) * QTransform::fromTranslate(area.x(), area.y()),
               target);
    painter.restore();
    // A group that changes every frame rasterises into the same pixels again next frame, which need be
    // cleared only where this one drew (colour effects leave clear pixels clear).
    scratch_.give(std::move(image), drawn);
}

} // namespace vorn
