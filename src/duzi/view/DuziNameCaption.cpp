#include "duzi/view/DuziNameCaption.h"

#include "base/Graphemes.h"
#include "duzi/view/DuziCaptionText.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziNameLimit.h"
#include "model/DuziSlotTitle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorn {

namespace {

Rgba withAlpha(Rgba c, double a) { return {c.red, c.green, c.blue, c.alpha * a}; }

std::string trimmedSpacesAndTabs(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

Layer shapeLayer(Path path, std::optional<Fill> fill, std::optional<Stroke> stroke = std::nullopt)
{
    return ShapeLayer{std::move(path), std::move(fill), std::move(stroke)};
}

// A border stroked inside a shape (clipped to it).
Layer innerBorder(const Path& shape, Fill paint, double width)
{
    GroupLayer g;
    g.clip = shape;
    g.children.push_back(shapeLayer(shape, std::nullopt, Stroke{std::move(paint), 2 * width}));
    return g;
}

// A plate whose width eases moves in half points (a pixel at two pixels a point): each edge stands at
// most a quarter point from the exact ease. At its target the width is exact.
constexpr double kMovingWidthStep = 0.5;

double movingWidth(double width, double target)
{
    if (width == target || !std::isfinite(width)) return width;
    return std::round(width / kMovingWidthStep) * kMovingWidthStep;
}

} // namespace

std::optional<DuziAction> DuziNameCaption::seatAction(const DuziViewContext& c, int layer, int slot)
{
    if (slot < 0) return std::nullopt;
    if (layer == DuziSlotIndex::expansionLayer) {
        if (!c.view.expansion) return std::nullopt;
        const auto items = c.view.expansion->items();
        if (slot >= static_cast<int>(items.size())) return std::nullopt;
        return items[static_cast<std::size_t>(slot)];
    }
    if (layer < 0 || layer >= static_cast<int>(c.view.group.layers.size())) return std::nullopt;
    const auto& slots = c.view.group.layers[static_cast<std::size_t>(layer)].slots;
    if (slot >= static_cast<int>(slots.size())) return std::nullopt;
    return slots[static_cast<std::size_t>(slot)];
}

std::optional<DuziAction> DuziNameCaption::namedAction(const DuziViewContext& c)
{
    const auto hovered = c.look.hovered ? c.look.hovered : (c.view.isPreview ? c.state.previewHover : std::nullopt);
    if (hovered)
        if (auto action = seatAction(c, static_cast<int>(hovered->layer), static_cast<int>(hovered->slot))) return action;
    if (c.view.selected)
        return seatAction(c, static_cast<int>(c.view.selected->layer), static_cast<int>(c.view.selected->slot));
    return std::nullopt;
}

std::string DuziNameCaption::fullText(const DuziViewContext& c)
{
    if (const auto action = namedAction(c)) return displayTitle(*action, c.view.config);
    std::string text;
    for (const auto& name : c.view.trail) text += name + " \u203A ";
    return text + c.view.group.name;
}

std::string DuziNameCaption::limited(const std::string& text, std::size_t limit)
{
    if (graphemeCount(text) <= limit) return text;
    return trimmedSpacesAndTabs(graphemePrefix(text, limit > 0 ? limit - 1 : 0)) + "\u2026";
}

std::size_t DuziNameCaption::limit(const DuziViewContext& c)
{
    return c.view.isPreview ? DuziNameLimit::previewCaptionMaximum : DuziNameLimit::captionMaximum;
}

double DuziNameCaption::fontSize(const DuziViewContext& c) { return c.view.isPreview ? 10.5 : 12; }

Rgba DuziNameCaption::textColour(const DuziViewContext& c)
{
    if (c.paint().isDark || c.look.lightPlainGlass() || c.look.lightFrostGlass()) return c.paint().ink;
    return {1, 1, 1, 1};
}

bool DuziNameCaption::shadowOn(const DuziViewContext& c)
{
    const Rgba colour = textColour(c);
    const bool white = colour.red == 1 && colour.green == 1 && colour.blue == 1;
    return white || (c.look.usesLiquidGlass() && !c.look.lightFrostGlass());
}

double DuziNameCaption::fanPushFor(double centreAngle, double halfWidth)
{
    double r = std::fmod(centreAngle, 360.0);
    double d = std::abs(r - 180);
    if (d > 180) d = 360 - d;
    const double x = std::clamp(1 - (d - halfWidth) / 40, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

double DuziNameCaption::captionFanPush(const DuziViewContext& c)
{
    const auto fan = DuziViewStaging::shownExpansion(c);
    if (!fan) return 0;
    const int count = static_cast<int>(fan->items().size());
    if (count == 0) return 0;
    std::optional<DuziFanOrigin> origin;
    if (fan->parent.layer >= 0 && fan->parentSlots >= 1)
        origin = DuziFanOrigin{static_cast<int>(fan->parent.layer), fan->parentSlots, static_cast<int>(fan->parent.slot)};
    const double w = c.geometry.expansionItemWidth(count, origin);
    return fanPushFor(fan->centreAngle, w * count / 2 + 14);
}

double DuziNameCaption::captionRadius(const DuziViewContext& c) { return captionRadius(c, captionFanPush(c)); }

double DuziNameCaption::captionRadius(const DuziViewContext& c, double push)
{
    const DuziGeometry& g = c.geometry;
    const double s = g.scale;
    double r = g.captionRestRadius();
    const int last = std::max(static_cast<int>(c.view.group.layers.size()) - 1, 0);
    if (c.design() == DuziThemeKind::dial) r = std::max(r, g.outerRadius(last) + 34 * s);
    if (c.view.isPreview) {
        r -= 3 * s;
        if (c.view.previewRoomBelow) r = std::min(r, *c.view.previewRoomBelow - 13 * s);
        return r;
    }
    const double reach = (c.design() == DuziThemeKind::dial ? 34 : 18.5) * s;
    return r + push * std::max(g.expansionOuterRadius() + reach - r, 0.0);
}

std::optional<Animation> DuziNameCaption::changeAnimation(const DuziViewContext& c, bool textChanged, bool fanChanged)
{
    if (textChanged) return c.motion.caption();
    if (fanChanged) return c.motion.fanOpen();
    return std::nullopt;
}

bool DuziNameCaption::editable(const DuziViewContext& c)
{
    return c.view.isPreview && static_cast<bool>(c.view.onRename) && !namedAction(c) && c.view.trail.empty();
}

std::optional<DuziNameCaption::Built> DuziNameCaption::overlay(const DuziViewContext& c)
{
    if (!c.view.config.showsLabels) {
        c.state.caption.renameFrame.reset();
        return std::nullopt;
    }
    const DuziGeometry& g = c.geometry;
    const double s = g.scale;
    const bool preview = c.view.isPreview;
    const bool halo = c.design() == DuziThemeKind::halo;
    const DuziAppearance& a = c.look.appearance;
    const DuziPaint& p = c.paint();
    const std::size_t lim = limit(c);
    const std::string text = limited(fullText(c), lim);
    const double size = fontSize(c) * s;
    const Rgba colour = textColour(c);
    const bool canRename = editable(c);
    const std::string shown = canRename ? limited(c.view.group.name, lim) : text;

    // What changed since the last frame, and the animation the change moves with.
    DuziCaptionMemory& memory = c.state.caption;
    const auto fan = DuziViewStaging::shownExpansion(c);
    const std::optional<DuziSlotIndex> fanParent = fan ? std::optional(fan->parent) : std::nullopt;
    const bool textChanged = memory.text && *memory.text != shown;
    const bool fanChanged = memory.text && memory.fanParent != fanParent;
    const std::optional<Animation> animation = changeAnimation(c, textChanged, fanChanged);
    if (textChanged) memory.previous = *memory.text;
    memory.text = shown;
    memory.fanParent = fanParent;
    auto& fade = c.state.levels.try_emplace(c.look.lookKey() + "|caption.fade", Animated<double>(1)).first->second;
    if (textChanged) {
        fade.reset(0);
        fade.set(1, c.t, animation ? Transaction::animated(*animation) : Transaction::immediate());
    }
    const double fadeIn = std::clamp(fade.value(c.t), 0.0, 1.0);
    const double push = DuziViewLevels::lookLevel(c, "caption.push", captionFanPush(c), animation);
    const double radius = captionRadius(c, push);

    // The text box: natural width up to the maximum, padded; the plate moves to a new text's width.
    const double maxWidth = (preview ? 207 : 300) * s;
    const double textWidth = std::min(DuziCaptionText::width(shown, size), maxWidth);
    const double padX = (preview ? 10 : 12) * s, padY = (preview ? 5 : 6) * s;
    const double height = size * 1.25 + 2 * padY;
    const double width = movingWidth(DuziViewLevels::lookLevel(c, "caption.width", std::max(textWidth + 2 * padX, height), animation),
                                     std::max(textWidth + 2 * padX, height));
    const Vec2 centre{c.centre().x, c.centre().y + radius};
    const Box box = Box::centred(centre, width, height);

    // The plate.
    const Path shape = halo ? DuziCaptionText::curvedBand(box, radius) : Path::roundedRect(box, height / 2);
    const Path capsule = Path::roundedRect(box, height / 2);
    const auto vertical = [&](Rgba top, Rgba bottom) {
        return Fill(LinearGradient{{{0, top}, {1, bottom}}, {centre.x, box.y}, {centre.x, box.y + box.height}});
    };
    GroupLayer plate;
    if (c.look.usesLiquidGlass()) {
        DuziLiquidPlate liquid;
        liquid.shape = shape;
        liquid.kind = a.trueLiquidGlass ? DuziGlassKind::liquid : DuziGlassKind::frost;
        liquid.isDark = p.isDark;
        liquid.scale = s;
        liquid.glass = a.glass;
        liquid.transparency = a.materialTransparency();
        liquid.isPreview = preview;
        liquid.drawsEdge = c.design() != DuziThemeKind::obsidian || (a.liquidGlass && !a.trueLiquidGlass);
        liquid.frostsSmallPiece = true;
        plate.children.push_back(c.pieces().draw(liquid, c.frame).layer);
        if (c.design() != DuziThemeKind::console) {
            const double t = std::clamp(a.materialTransparency(), 0.0, 1.0);
            const double k = a.trueLiquidGlass ? 0.22 : 0.55;
            const double level = p.isDark ? 0.11 : 0.9;
            GroupLayer tint;
            tint.opacity = std::min(2 * (1 - t) * k, 1.0);
            tint.children.push_back(shapeLayer(capsule, vertical(p.faceTop, Rgba{level, level, level, 1})));
            plate.children.push_back(std::move(tint));
        }
    } else if (c.look.darkPlainGlass()) {
        const DuziPaint dark = c.look.darkGlassPaint(c.pieces());
        plate.children.push_back(shapeLayer(shape, vertical(dark.discTop, dark.discBottom)));
        plate.children.push_back(innerBorder(shape, vertical(Rgba{0, 0, 0, 0.38}, Rgba{0, 0, 0, 0.14}), 2.4 * s / 2));
        plate.children.push_back(innerBorder(
            shape,
            Fill(LinearGradient{{{0, Rgba{1, 1, 1, 0.72}}, {0.24, Rgba{1, 1, 1, 0.26}}, {0.56, Rgba{1, 1, 1, 0.055}}, {1, Rgba{1, 1, 1, 0.26}}},
                                {centre.x, box.y}, {centre.x, box.y + box.height}}),
            1.1 * s / 2));
    } else if (halo && c.look.darkObsidianOrHaloGlass()) {
        plate.children.push_back(shapeLayer(shape, vertical(p.discTop, p.discBottom), Stroke{Fill(withAlpha(p.rim, 0.7)), 0.75}));
    } else if (halo) {
        GroupLayer face;
        face.children.push_back(shapeLayer(shape, Fill(p.faceTop)));
        const double glow = 0.1 * (0.4 + 0.6 * a.hoverGloss);
        face.shadow = Shadow{p.isDark ? Rgba{1, 1, 1, glow} : Rgba{0, 0, 0, glow}, 3 * s, {0, 0}};
        plate.children.push_back(std::move(face));
    } else if (c.design() == DuziThemeKind::console) {
        const double level = p.isDark ? 0.11 : 0.9;
        plate.children.push_back(shapeLayer(capsule, vertical(p.faceTop, Rgba{level, level, level, 1})));
        if (a.palette != DuziPalette::metalV2) plate.children.push_back(innerBorder(capsule, Fill(p.rim), 1));
    } else if (c.design() == DuziThemeKind::obsidian || c.design() == DuziThemeKind::chrome || c.design() == DuziThemeKind::dial) {
        plate.children.push_back(shapeLayer(capsule, vertical(p.faceTop, p.faceBottom)));
        if (c.design() != DuziThemeKind::obsidian) plate.children.push_back(innerBorder(capsule, Fill(p.hair), 0.75));
    } else {
        plate.children.push_back(shapeLayer(capsule, vertical(p.discTop, p.discBottom)));
        plate.children.push_back(innerBorder(capsule, Fill(withAlpha(p.rim, p.isDark ? 0.7 : 0.4)), 0.75));
    }
    if (a.palette == DuziPalette::metalV2) {
        DuziMetalEdge edge;
        const double canvas = std::max(width, height) + 8 * s;
        const Box inCanvas = Box::centred({canvas / 2, canvas / 2}, width, height);
        edge.shape = halo ? DuziCaptionText::curvedBand(inCanvas, radius) : Path::roundedRect(inCanvas, height / 2);
        edge.canvas = canvas;
        edge.fieldSize = 0.3 * g.size();
        edge.width = 1.2 * s;
        edge.roundJoins = true;
        edge.exposure = 1.0f;
        edge.fringeAmount = 0.5f;
        GroupLayer placedEdge;
        placedEdge.transform = AffineTransform::translation(centre.x - canvas / 2, centre.y - canvas / 2);
        placedEdge.children.push_back(c.pieces().draw(edge, c.frame).layer);
        plate.children.push_back(std::move(placedEdge));
    }

    // The text, and while a new text fades in, the one it replaces fading out beneath it.
    const bool crossFading = fadeIn < 1 && !memory.previous.empty() && !(canRename && c.state.renaming);
    const auto label = [&](const std::string& words, double opacity) {
        Layer drawn;
        if (halo) {
            drawn = DuziCaptionText::curvedLayer(words, size, radius, colour, centre);
        } else {
            TextLayer straight = DuziCaptionText::font(size);
            straight.text = words;
            straight.colour = colour;
            straight.anchor = centre;
            drawn = std::move(straight);
        }
        drawn = DuziCaptionText::captionShadow(std::move(drawn), shadowOn(c), p.ink, s);
        if (opacity >= 1 && !crossFading) return drawn;
        // While texts cross-fade each is kept by its words, so a frame of the fade only composites them.
        GroupLayer faded;
        if (crossFading) faded.key = "caption-text|" + c.look.lookKey() + "|" + words;
        faded.opacity = opacity;
        faded.children.push_back(std::move(drawn));
        return Layer(std::move(faded));
    };

    GroupLayer caption;
    if (crossFading) {
        // The plate moves to the new width in the same frames: kept apart from the texts, it is the only
        // part drawn again.
        // Keyed by its width too: the few widths an ease passes through are each drawn once and kept,
        // so the next change through them only composites.
        plate.key = "caption-plate|" + c.look.lookKey() + "|" + std::to_string(std::lround(width / kMovingWidthStep));
    }
    caption.children.push_back(std::move(plate));
    if (!(canRename && c.state.renaming)) {
        if (crossFading) caption.children.push_back(label(memory.previous, 1 - fadeIn));
        // On the frame a new text replaces the shown one it is still wholly clear: left out, it is
        // neither measured nor compared, and draws the same nothing.
        if (!(crossFading && fadeIn <= 0)) caption.children.push_back(label(shown, fadeIn));
    }
    // A settled caption is kept whole. While it cross-fades the whole would change every frame and be
    // drawn again each time, so its parts are kept instead.
    if (!crossFading) caption.key = "caption|" + c.look.lookKey() + "|" + text + (c.state.renaming ? "|renaming" : "");
    if (preview) caption.opacity = 1 - push;

    Built built;
    built.layer = std::move(caption);
    built.frame = box;
    built.editable = canRename;
    memory.renameFrame = canRename ? std::optional<Box>(box) : std::nullopt;
    built.fontSize = size;
    built.ink = colour;
    built.name = c.view.group.name;
    built.text = shown;
    return built;
}

} // namespace vorn
