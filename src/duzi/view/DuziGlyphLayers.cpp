#include "duzi/view/DuziGlyphLayers.h"

#include "duzi/view/DuziRingShrinkMemory.h"
#include "duzi/view/DuziSeatHoverSteps.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vorn {

namespace {

std::string seatName(DuziSlotIndex s) { return DuziSeatLayers::seatName(s.layer, s.slot); }

int slotCount(const DuziViewContext& c, int layer)
{
    if (layer < 0 || layer >= static_cast<int>(c.view.group.layers.size())) return 0;
    return static_cast<int>(c.view.group.layers[static_cast<std::size_t>(layer)].slots.size());
}

// Which settling lifts' pictures are kept (see glyphLayer), and whether every glyph it last heard of
// was at rest and unhovered: a seat that stays so changes nothing in the memory, so while the whole ring
// rests (as on the frames that open it) the glyphs need not tell it so one by one.
struct LiftedGlyphs {
    DuziRingShrinkMemory memory;
    bool resting = false;
};

} // namespace

double DuziGlyphLayers::symbolFactor(DuziThemeKind design)
{
    switch (design) {
    case DuziThemeKind::obsidian: return 0.8;
    case DuziThemeKind::ceramic: return 0.92;
    case DuziThemeKind::halo: return 0.66;
    case DuziThemeKind::console: return 0.85;
    default: return 1;
    }
}

std::optional<DuziSlotIndex> DuziGlyphLayers::hoveredSeat(const DuziViewContext& c)
{
    if (c.look.hovered) return c.look.hovered;
    return c.state.previewHover;
}

bool DuziGlyphLayers::centreHovered(const DuziViewContext& c) { return c.view.isCentreHovered || c.state.previewCentreHover; }

DuziGlyphLayers::Emphasis DuziGlyphLayers::glyphEmphasis(const DuziViewContext& c, DuziSlotIndex x)
{
    const auto look = c.look.appearance.hoverLook;
    const auto h = hoveredSeat(c);
    constexpr Emphasis dim{0.36, 1, 0};
    if (c.design() == DuziThemeKind::original && look == DuziHoverLook::glow && h && *h != x) {
        std::optional<DuziSlotIndex> parent;
        if (c.view.expansion) parent = c.view.expansion->parent;
        else if (!c.view.isPreview) return dim;
        else parent = c.state.previewFanParent;
        if (!parent) return dim;
        const bool xIsFanItem = x.layer == DuziSlotIndex::expansionLayer;
        const bool hIsFanItem = h->layer == DuziSlotIndex::expansionLayer;
        if ((*h == *parent && xIsFanItem) || (hIsFanItem && x == *parent)) return {1, 1, 0};
        return dim;
    }
    if (look != DuziHoverLook::focus) return {1, 1, 0};
    constexpr Emphasis receded{0.55, 0.96, 0.06};
    if (centreHovered(c)) return receded;
    if (!h || *h == x) return {1, 1, 0};
    return receded;
}

std::string DuziGlyphLayers::glyphHoverKey(const DuziViewContext& c)
{
    const auto look = c.look.appearance.hoverLook;
    if (!(look == DuziHoverLook::focus || look == DuziHoverLook::magnet ||
          (c.design() == DuziThemeKind::original && look == DuziHoverLook::glow)))
        return {};
    const auto h = hoveredSeat(c);
    std::string key = h ? seatName(*h) : "none";
    if (centreHovered(c)) key += ".centre";
    return key;
}

Vec2 DuziGlyphLayers::magnetNudge(const DuziViewContext& c, int layer, int slot)
{
    if (c.look.appearance.hoverLook != DuziHoverLook::magnet) return {};
    const double s = c.scale();
    const int count = slotCount(c, layer);
    if (centreHovered(c) && !c.look.hovered && !c.state.previewHover && count > 0) {
        const auto p = DuziSeatPlacement::seatPoint(c, layer, slot);
        if (!p) return {};
        const double length = std::max(std::hypot(p->x, p->y), 1.0);
        return {-4 * s * p->x / length, -4 * s * p->y / length};
    }
    const auto h = hoveredSeat(c);
    if (!h || h->layer != layer || h->slot == slot || count <= 2) return {};
    const int d = std::abs(static_cast<int>(h->slot) - slot);
    const int around = std::min(d, count - d);
    const double push = around == 1 ? 6 * s : around == 2 ? 2.5 * s : 0;
    if (push == 0) return {};
    const auto from = DuziSeatPlacement::seatPoint(c, layer, slot);
    const auto to = DuziSeatPlacement::seatPoint(c, layer, static_cast<int>(h->slot));
    if (!from || !to) return {};
    const double dx = to->x - from->x, dy = to->y - from->y;
    const double length = std::max(std::hypot(dx, dy), 1.0);
    return {push * dx / length, push * dy / length};
}

double DuziGlyphLayers::dragGlyphOpacity(const DuziViewContext& c, DuziSlotIndex seat)
{
    if (!c.state.dragging) return 1;
    return (seat == *c.state.dragging || (c.state.dragTarget && seat == *c.state.dragTarget)) ? 0 : 1;
}

bool DuziGlyphLayers::seatShownHovered(const DuziViewContext& c, DuziSlotIndex seat)
{
    return c.look.hovered == seat || c.state.previewHover == seat || c.state.dragTarget == seat ||
           (c.view.isPreview && c.view.selected == seat);
}

double DuziGlyphLayers::shownLift(double lift, const DuziSlotGlyph& glyph)
{
    // A text slot's snippet, revealed as it lifts, reaches past the icon: it is always drawn at its lift.
    if (glyph.revealedText()) return lift;
    // The icon is drawn about the glyph's origin in a frame of its side over its optical scale; marks
    // and library icons are drawn up to a fifth larger than the side.
    const double side = 1.2 * glyph.iconSide();
    return DuziSeatHoverSteps::shownShrink(lift, Box::centred({0, 0}, side, side), {0, 0});
}

DuziGlyphLayers::Lift DuziGlyphLayers::shownLift(const DuziSlotGlyph& glyph, double lifted)
{
    const double grow = glyph.liftScale() - 1;
    const double drop = glyph.liftDrop();
    const Lift exact{1 + grow * lifted, drop * lifted, 0, true};
    if (lifted == 0) return exact;
    if (glyph.revealedText() || !std::isfinite(lifted) || lifted == 1) {
        if (exact.scale != 1 && shownLift(exact.scale, glyph) == 1) return {1, exact.drop, 0, true};
        return exact;
    }
    // A point (x, y) of the box lifted by u lies at (x, y)·(1 + grow·u) + (0, drop·u): it moves fastest at
    // the corner where the growth and the drop add up.
    const double half = 0.6 * glyph.iconSide();
    const double reach = std::hypot(half * std::abs(grow), half * std::abs(grow) + std::abs(drop));
    if (!(reach > 0) || !std::isfinite(reach)) return exact;
    const double span = DuziSeatHoverSteps::ringShrinkStep / reach; // of the lift, between grid points
    const long step = std::lround(std::clamp(lifted / span, -1e6, 1e6));
    const double stepped = static_cast<double>(step) * span;
    // Whether the size is left out is asked of the exact lift, so the grid leaves out what it did before.
    const double scale = shownLift(exact.scale, glyph) == 1 ? 1 : 1 + grow * stepped;
    return {scale, drop * stepped, step, false};
}

DuziSlotGlyph DuziGlyphLayers::glyphFor(const DuziViewContext& c, DuziSlotIndex seat, const DuziAction& action)
{
    DuziSlotGlyph glyph;
    glyph.action = action;
    // The glyph draws with the icon settings and the appearance alone: the rings' groups (every slot
    // with its texts) are not copied for each of a frame's dozens of glyphs.
    glyph.config.usesAppIcons = c.view.config.usesAppIcons;
    glyph.config.iconColour = c.view.config.iconColour;
    glyph.config.appearance = c.look.appearance;
    glyph.isHovered = seatShownHovered(c, seat);
    glyph.scale = c.scale() * symbolFactor(c.design()) * (c.design() == DuziThemeKind::solaris ? 0.9 : 1.0);
    glyph.ink = c.paint().ink;
    glyph.lifts = c.motion.iconLifts();
    glyph.revealsText = true;
    glyph.themedAtRest = c.look.lightObsidianOrHaloGlass();
    glyph.keepsInk = false;
    glyph.darkInk = c.look.lightPlainGlass() || c.look.lightFrostGlass();
    glyph.edgeLit = glyph.isHovered && c.look.appearance.hoverLook == DuziHoverLook::gem;
    glyph.pressed = c.design() == DuziThemeKind::original && c.look.appearance.hoverLook == DuziHoverLook::glow;
    glyph.lightBackdrop = c.frame.environment.lightBackdrop;
    return glyph;
}

Layer DuziGlyphLayers::glyphLayer(const DuziViewContext& c, DuziIconCaches& caches)
{
    GroupLayer all;
    std::size_t seats = 0;
    for (const auto& layer : c.view.group.layers) seats += layer.slots.size();
    all.children.reserve(seats);
    const Vec2 centre = c.centre();
    const DuziGeometry& g = c.geometry;
    const auto highlight = c.motion.highlight();
    const auto lift = c.motion.iconLift();
    const std::string hoverKey = glyphHoverKey(c);
    const double labelLift = DuziViewPlacement::slotLabelSize(c.look) * g.scale;
    const bool solaris = c.design() == DuziThemeKind::solaris;
    // Which settling lifts' pictures are kept: those a pointer sweeping the ring shows again.
    LiftedGlyphs& liftedGlyphs = c.state.designStore().entry<LiftedGlyphs>("glyph|lifts");
    const bool restedBefore = liftedGlyphs.resting;
    liftedGlyphs.resting = true;
    // A glyph's levels are named by role and seat; the names are written into one buffer rather than
    // made afresh, six a glyph, every frame.
    std::string role;
    const auto named = [&role](const char* prefix, const std::string& seat) -> const std::string& {
        role.assign(prefix);
        role += seat;
        return role;
    };
    for (int l = 0; l < static_cast<int>(c.view.group.layers.size()); ++l) {
        const auto& slots = c.view.group.layers[static_cast<std::size_t>(l)].slots;
        const int n = static_cast<int>(slots.size());
        for (int s = 0; s < n; ++s) {
            const DuziSlotIndex seat{l, s};
            const std::string name = seatName(seat);
            DuziSlotGlyph glyph = glyphFor(c, seat, slots[static_cast<std::size_t>(s)]);
            glyph.hoverProgress = DuziViewLevels::level(c, named("glyph.hover.", name), glyph.isHovered ? 1 : 0, lift ? lift : highlight);
            const DuziPoint point = DuziGeometry::point(g.seatPolar(l, s, n, false));

            GroupLayer placed;
            double opacity = dragGlyphOpacity(c, seat);
            if (solaris) {
                placed.transform = AffineTransform::translation(centre.x + point.x, centre.y + point.y);
            } else {
                const Emphasis e = glyphEmphasis(c, seat);
                const Vec2 nudge = magnetNudge(c, l, s);
                const auto ease = Animation::easeOut(0.18);
                const auto move = Animation::easeOut(0.22);
                const double eo = DuziViewLevels::level(c, named("glyph.opacity.", name), e.opacity, ease);
                const double es = DuziViewLevels::level(c, named("glyph.scale.", name), e.scale, ease);
                const double pull = DuziViewLevels::level(c, named("glyph.pull.", name), e.pull, move);
                const double nx = DuziViewLevels::level(c, named("glyph.nudgeX.", name), nudge.x, move);
                const double ny = DuziViewLevels::level(c, named("glyph.nudgeY.", name), nudge.y, move);
                opacity *= eo;
                const double x = nx + point.x * (1 - pull);
                const double y = ny + (point.y - labelLift) * (1 - pull);
                placed.transform = AffineTransform::scaling(es).then(AffineTransform::translation(centre.x + x, centre.y + y));
            }
            Layer drawn = glyph.content(caches, c.pieces());
            const double lifted = slots[static_cast<std::size_t>(s)].kind == DuziActionKind::empty ? 0 : glyph.hoverProgress;
            const Lift lift = shownLift(glyph, lifted);
            const AffineTransform liftTransform = AffineTransform::scaling(lift.scale).then(AffineTransform::translation(0, lift.drop));
            const AffineTransform placement = placed.transform;
            placed.transform = liftTransform.then(placement);
            // Keyed by its hover state too, so the resting and the lit glyph each keep their raster
            // and moving the pointer from seat to seat redraws no shadow of a settled glyph (the lift
            // is the keyed group's own transform; only a text reveal fades inside it).
            const double p = glyph.hoverProgress;
            const bool fading = glyph.revealedText() && p > 0 && p < 1;
            const std::string glyphKey = "glyph|" + name + (fading ? "|moving" : glyph.isHovered ? "|lit" : "|rest");
            const bool signed_ = !solaris && c.look.designMoves && c.profile().signature != DuziSignature::none;
            if (signed_) {
                // The signature scales, lifts and fades the icon every frame: the icon keeps its raster
                // under the key, and the signature only composites it differently.
                GroupLayer kept;
                kept.key = glyphKey;
                kept.children.push_back(std::move(drawn));
                drawn = std::move(kept);
                DuziSignatureGlyph signature;
                signature.t = DuziViewStaging::currentSigT(c);
                signature.c = DuziViewStaging::currentSigC(c);
                signature.kind = c.profile().signature;
                const double last = g.outerRadius(std::max(g.layerCount - 1, 0)) + g.outerPadding;
                signature.radius = last > 0 ? (g.innerRadius(l) + g.outerRadius(l)) / 2 / last : 0;
                signature.angle = n < 1 ? 0 : s * 360.0 / n + ((g.staggersLayers && l % 2 == 1) ? 180.0 / n : 0);
                signature.layer = l;
                signature.index = s;
                signature.unit = g.outerRadius(std::max(g.layerCount - 1, 0)) / 123.0;
                // As for the lift: the icon's box, up to a fifth larger than its side (a text slot's
                // snippet reaches past it and keeps its exact scale).
                if (!glyph.revealedText()) signature.reach = 0.6 * std::numbers::sqrt2 * glyph.iconSide();
                drawn = c.pieces().apply(signature, DuziDesignDrawing{std::move(drawn), false, std::nullopt}, c.frame).layer;
            }
            // A glyph settling under a lift on its grid that a sweep shows again keeps that lifted picture
            // (named by its grid point) and composites it, rather than resample its own on every frame
            // the seat beneath it is drawn again. Only a lift that resizes is worth it: a drop alone
            // only moves the picture.
            const bool moving = lifted != 0 && lifted != 1;
            std::optional<DuziRingShrinkMemory::Pass> pass;
            if (glyph.isHovered || moving || !restedBefore) pass = liftedGlyphs.memory.pass(name, glyph.isHovered, moving);
            if (glyph.isHovered || moving) liftedGlyphs.resting = false;
            std::string liftedKey;
            if (pass && !lift.exact && lift.scale != 1) {
                liftedKey = glyphKey + "|lift|" + std::to_string(lift.step);
                if (!liftedGlyphs.memory.keeps(liftedKey, *pass)) liftedKey.clear();
            }
            if (liftedKey.empty()) {
                placed.children.push_back(std::move(drawn));
                if (!signed_) placed.key = glyphKey;
            } else {
                GroupLayer lifting;
                lifting.transform = liftTransform;
                if (signed_) {
                    lifting.children.push_back(std::move(drawn));
                } else {
                    GroupLayer own;
                    own.key = glyphKey;
                    own.children.push_back(std::move(drawn));
                    lifting.children.push_back(Layer(std::move(own)));
                }
                placed.transform = placement;
                placed.key = std::move(liftedKey);
                placed.children.push_back(Layer(std::move(lifting)));
            }

            // The glyph arrives and leaves with its seat.
            DuziPose target = DuziViewPlacement::seatArrivalPose(c, l, s, n, true);
            const bool hidden = c.look.designMoves && c.profile().signature == DuziSignature::none && !c.profile().guideTrace &&
                                (c.view.isPreview ? c.state.previewPhase == DuziArrivalPhase::hidden
                                                  : (c.view.isLeaving || !c.state.hasAppeared));
            if (hidden) {
                target.opacity = c.profile().hiddenOpacity;
                if (c.profile().glyphPop != 1) target.scale *= c.profile().glyphPop;
            }
            Transaction transaction = Transaction::immediate();
            double since = c.t;
            if (c.state.phaseChange) {
                since = c.state.phaseChange->at;
                if (c.state.phaseChange->transaction.effectiveAnimation()) {
                    const int layers = static_cast<int>(c.view.group.layers.size());
                    const auto own = c.view.isLeaving
                                         ? c.motion.contentDeparture(l, layers, s, n, DuziViewStaging::largestLayerCount(c))
                                         : c.motion.contentArrival(l, s, n);
                    transaction = own ? Transaction::animated(*own) : c.state.phaseChange->transaction;
                }
            }
            auto [entry, made] = c.state.seatPoses.try_emplace("glyph." + name, Animated<DuziPose>(target));
            const DuziPose pose = followPose(entry->second, target, since, transaction, c.t);
            GroupLayer arriving;
            const Vec2 anchor = c.design() == DuziThemeKind::obsidian ? Vec2{centre.x + point.x, centre.y + point.y} : centre;
            arriving.transform = poseTransform(pose, anchor, centre);
            arriving.opacity = std::clamp(pose.opacity * opacity, 0.0, 1.0);
            if (arriving.opacity <= 0) continue;
            arriving.children.push_back(std::move(placed));
            all.children.push_back(std::move(arriving));
        }
    }
    return all;
}

void DuziGlyphLayers::prewarm(const DuziViewContext& c, DuziIconCaches& caches)
{
    for (int l = 0; l < static_cast<int>(c.view.group.layers.size()); ++l) {
        const auto& slots = c.view.group.layers[static_cast<std::size_t>(l)].slots;
        for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
            DuziSlotGlyph glyph = glyphFor(c, {l, s}, slots[static_cast<std::size_t>(s)]);
            for (const bool hovered : {false, true}) {
                glyph.isHovered = hovered;
                glyph.content(caches, c.pieces());
            }
        }
    }
}

} // namespace vorn
