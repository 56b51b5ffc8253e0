#include "duzi/view/DuziPreviewEditing.h"

#include "duzi/view/DuziGlyphLayers.h"
#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/DuziOverlayFade.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziSlotGlyph.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace vorn {

using namespace seatdraw;

namespace {

constexpr double kClickDistance = 8;
constexpr double kDwell = 0.4;
constexpr double kSettle = 0.26;
constexpr std::size_t kMaxDroppedPaths = 256;

DuziViewContext contextOf(DuziViewState& state) { return DuziViewContext::make(*state.view(), state, state.now()); }

double distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

template <class T>
void setIfChanged(T& field, const T& value)
{
    if (!(field == value)) field = value;
}

// The fan the preview shows open, or the live input's: none while leaving.
std::optional<DuziExpansion> openFan(const DuziViewContext& c) { return DuziViewStaging::activeExpansion(c); }

std::optional<DuziAction> actionAt(const DuziViewContext& c, DuziSlotIndex seat)
{
    return DuziSeatPlacement::actionAt(c, static_cast<int>(seat.layer), static_cast<int>(seat.slot));
}

bool isGroupSlot(const std::optional<DuziAction>& action)
{
    return action && action->kind == DuziActionKind::group && action->groupID.has_value();
}

// Whether swapping ring seat `seat` with fan item `item` would put a group slot inside its own fans.
bool crossingNests(const DuziViewContext& c, DuziSlotIndex seat, DuziSlotIndex item, const DuziExpansion& fan)
{
    const auto ringSlot = actionAt(c, seat);
    const auto fanSlot = actionAt(c, item);
    if (isGroupSlot(ringSlot) && wouldNest(c.view.config, *ringSlot->groupID, fan.group.id)) return true;
    if (isGroupSlot(fanSlot) && wouldNest(c.view.config, *fanSlot->groupID, c.view.group.id)) return true;
    return false;
}

void startDwell(DuziViewState& state, const DuziViewContext& c, std::optional<DuziSlotIndex> target)
{
    const auto cancel = [&state] {
        state.dwellSeat.reset();
        if (state.dwellTask) state.dwellTask->cancel();
        state.dwellTask.reset();
    };
    const auto dragged = state.dragging;
    const auto action = target ? actionAt(c, *target) : std::nullopt;
    if (!dragged || dragged->isExpansion() || !target || target->isExpansion() || *target == *dragged ||
        state.previewFanParent == target || !isGroupSlot(action)) {
        cancel();
        return;
    }
    if (state.dwellSeat == target) return;
    state.dwellSeat = target;
    if (state.dwellTask) state.dwellTask->cancel();
    state.dwellTask.reset();
    // A group slot dragged onto a group that would hold it inside its own fans never opens that fan.
    const auto draggedAction = actionAt(c, *dragged);
    if (isGroupSlot(draggedAction) && wouldNest(c.view.config, *draggedAction->groupID, *action->groupID)) return;
    auto timer = std::make_shared<TimerState>();
    state.dwellTask = TimerHandle(timer);
    const DuziSlotIndex seat = *target, from = *dragged;
    state.plainSteps().after(state.plainSteps().current(), kDwell, [&state, timer, seat, from] {
        if (timer->cancelled) return;
        timer->finished = true;
        if (state.dwellSeat != seat || state.dragging != from || !state.view()) return;
        state.previewFanParent = seat;
        DuziViewHandlers::reportChanges(state);
        state.changed();
    });
}

// Runs `edit` after the drop has settled into `target`, on the ring shown now and for this drag only.
void commit(DuziViewState& state, const DuziViewContext& c, DuziSlotIndex target, std::function<void(const DuziView&)> edit)
{
    const auto point = DuziSeatPlacement::seatPoint(c, static_cast<int>(target.layer), static_cast<int>(target.slot));
    if (!point) {
        edit(c.view);
        DuziPreviewEditing::resetDrag(state);
        return;
    }
    state.dragTarget = target;
    state.dropping = true;
    const Vec2 centre = c.centre();
    state.dragPoint = Vec2{point->x + centre.x, point->y + centre.y};
    const Uuid ring = c.view.group.id;
    const std::int64_t generation = state.dragGeneration;
    state.plainSteps().after(state.plainSteps().current(), kSettle, [&state, ring, generation, edit = std::move(edit)] {
        // A copy: the edit may hand the host a new view value, replacing the one it was called on.
        if (state.view() && state.view()->group.id == ring) edit(DuziView(*state.view()));
        if (state.dragGeneration == generation) DuziPreviewEditing::resetDrag(state);
        DuziViewHandlers::reportChanges(state);
        state.changed();
    });
}

// The round remove badge: a heavy white cross on a small dark disc with a light rim and a shadow.
Layer removeBadge(Vec2 at, double s)
{
    const double r = 8 * s;
    const double arm = 2.7 * s;
    Path cross;
    cross.moveTo({at.x - arm, at.y - arm}).lineTo({at.x + arm, at.y + arm});
    cross.moveTo({at.x + arm, at.y - arm}).lineTo({at.x - arm, at.y + arm});
    GroupLayer badge;
    badge.shadow = Shadow{black(0.4), 2, {0, 1}};
    badge.children.push_back(filled(Path::circle(at, r), black(0.78)));
    badge.children.push_back(stroked(Path::circle(at, r - 0.4), white(0.55), 0.8));
    badge.children.push_back(ShapeLayer{cross, std::nullopt, Stroke{white(1), 1.7 * s, LineCap::round}});
    return badge;
}

std::optional<Vec2> buttonCentre(const DuziViewContext& c, DuziSlotIndex seat)
{
    const auto p = DuziSeatPlacement::seatPoint(c, static_cast<int>(seat.layer), static_cast<int>(seat.slot));
    if (!p) return std::nullopt;
    const double s = c.scale();
    const Vec2 centre = c.centre();
    return Vec2{centre.x + p->x + 16 * s, centre.y + p->y - 16 * s - s * DuziViewPlacement::slotLabelSize(c.look)};
}

// The seats that carry a remove button now: the hovered ring seat and the hovered fan item.
std::vector<DuziSlotIndex> buttonSeats(const DuziViewContext& c)
{
    std::vector<DuziSlotIndex> seats;
    if (!c.view.isPreview || !c.view.onRemove || c.state.dragging) return seats;
    if (const auto h = c.state.previewHover) {
        const auto action = actionAt(c, *h);
        if (!h->isExpansion() && action && action->kind != DuziActionKind::empty) seats.push_back(*h);
    }
    if (const auto item = c.state.fanHover->item; item && openFan(c)) seats.push_back(DuziSlotIndex::expansion(*item));
    return seats;
}

Layer glyphOf(const DuziViewContext& c, DuziSlotIndex seat, const DuziAction& action)
{
    return DuziGlyphLayers::glyphFor(c, seat, action).content(DuziIconCaches::shared(), c.pieces());
}

} // namespace

std::optional<DuziSlotIndex> DuziPreviewEditing::fanSlotIndex(const DuziGroup& fanRing, std::int64_t item)
{
    if (item < 0 || fanRing.layers.empty()) return std::nullopt;
    std::int64_t seen = 0;
    const auto& slots = fanRing.layers.front().slots;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].kind == DuziActionKind::empty) continue;
        if (seen++ == item) return DuziSlotIndex{0, static_cast<std::int64_t>(s)};
    }
    return std::nullopt;
}

std::optional<DuziSlotIndex> DuziPreviewEditing::slotUnder(const DuziViewContext& c, Vec2 point)
{
    if (auto item = DuziSeatPlacement::fanItemAt(c, point)) return item;
    return DuziSeatPlacement::slotAt(c, point);
}

bool DuziPreviewEditing::isOutside(const DuziViewContext& c, Vec2 point)
{
    const double d = distance(point, c.centre());
    const DuziGeometry& g = c.geometry;
    if (!openFan(c)) return d > g.size() / 2 + 14 * g.scale;
    return d > g.radiusWithExpansion() + 14 * g.scale;
}

bool DuziPreviewEditing::isOverOpenFan(const DuziViewContext& c, Vec2 point)
{
    if (c.view.isLeaving) return false;
    const auto fan = openFan(c);
    if (!fan || fan->items().empty()) return false;
    const DuziGeometry& g = c.geometry;
    const Vec2 centre = c.centre();
    const DuziPoint p{point.x - centre.x, point.y - centre.y};
    const auto origin = fan->origin();
    const int n = static_cast<int>(fan->items().size());
    if (c.design() == DuziThemeKind::solaris && origin && origin->layer >= 0 && origin->slots >= 1 && origin->slot >= 0) {
        const SolarisMoons moons = g.solarisMoons(n, *origin);
        const double reach = 25.75 * g.scale;
        auto near = [&](DuziPoint q) { return std::hypot(p.x - q.x, p.y - q.y) <= reach; };
        if (near(moons.parent) || g.isOnSolarisTether(p, moons)) return true;
        for (const DuziPoint& moon : moons.points)
            if (near(moon)) return true;
        return false;
    }
    if (p.length() > g.radiusWithExpansion()) return false;
    double a = std::atan2(p.y, p.x) * 180 / std::numbers::pi + 90;
    a = std::fmod(std::fmod(a, 360.0) + 360.0, 360.0) - fan->centreAngle;
    a = std::remainder(a, 360.0);
    if (a <= -180) a += 360;
    return std::abs(a) <= g.expansionItemWidth(n, origin) * n * 0.5 + 6;
}

void DuziPreviewEditing::previewHoverChanged(DuziViewState& state, std::optional<Vec2> point)
{
    if (!state.view() || !state.view()->isPreview) return;
    if (!point) {
        setIfChanged(state.fanHover->item, std::optional<int>{});
        setIfChanged(state.previewHover, std::optional<DuziSlotIndex>{});
        setIfChanged(state.previewCentreHover, false);
        setIfChanged(state.previewFanParent, std::optional<DuziSlotIndex>{});
        DuziViewHandlers::reportChanges(state);
        return;
    }
    const DuziViewContext c = contextOf(state);
    std::optional<DuziSlotIndex> hit = DuziSeatPlacement::fanItemAt(c, *point);
    if (!hit) hit = DuziSeatPlacement::slotAt(c, *point);
    setIfChanged(state.fanHover->item,
                 hit && hit->isExpansion() ? std::optional<int>(static_cast<int>(hit->slot)) : std::optional<int>{});
    setIfChanged(state.previewCentreHover, distance(*point, c.centre()) <= c.geometry.centerRadius);
    setIfChanged(state.previewHover, hit && !hit->isExpansion() ? hit : std::optional<DuziSlotIndex>{});
    if (state.dragging) return; // the drag moves the open fan itself
    if (hit && !hit->isExpansion() && isGroupSlot(actionAt(c, *hit))) {
        setIfChanged(state.previewFanParent, hit);
    } else if (hit && hit->isExpansion()) {
        // On an item of the open fan: it stays open.
    } else if (state.previewFanParent && !(!hit && isOverOpenFan(c, *point))) {
        state.previewFanParent.reset();
    }
    DuziViewHandlers::reportChanges(state);
}

void DuziPreviewEditing::dragChanged(DuziViewState& state, Vec2 start, Vec2 location)
{
    if (!state.view()) return;
    const DuziView& view = *state.view();
    if (!view.isPreview || state.dropping || (!view.onMove && !view.onMoveFan)) return;
    if (!(distance(start, location) > kClickDistance)) return;
    const DuziViewContext c = contextOf(state);
    if (!state.dragging) {
        state.dragging = slotUnder(c, start);
        if (!state.dragging) return;
        ++state.dragGeneration;
        state.dragLift.set(0, state.now(), Transaction::immediate());
        state.dragLift.set(1, state.now(), Transaction::animated(Animation::spring(0.3, 0.72)));
    }
    state.dragPoint = location;
    state.dragTarget = slotUnder(c, location);
    startDwell(state, c, state.dragTarget);
    state.changed();
}

void DuziPreviewEditing::resetDrag(DuziViewState& state)
{
    if (state.dwellTask) state.dwellTask->cancel();
    state.dwellTask.reset();
    state.dwellSeat.reset();
    state.dragging.reset();
    state.dragTarget.reset();
    state.dragPoint.reset();
    state.dragLift.set(0, state.now(), Transaction::immediate());
    state.dropping = false;
}

void DuziPreviewEditing::removeSeat(const DuziViewContext& c, DuziSlotIndex seat)
{
    const auto onRemove = c.view.onRemove; // the callback may replace the view it belongs to
    if (!onRemove) return;
    if (!seat.isExpansion()) {
        onRemove(c.view.group.id, seat);
        return;
    }
    if (c.view.isLeaving) return;
    const auto fan = openFan(c);
    if (!fan || seat.slot < 0 || seat.slot >= static_cast<std::int64_t>(fan->items().size())) return;
    // The fan's ring is edited by its stored slot, never by the item's position among the shown ones.
    if (const auto slot = fanSlotIndex(fan->group, seat.slot)) onRemove(fan->group.id, *slot);
}

void DuziPreviewEditing::dragEnded(DuziViewState& state, Vec2 start, Vec2 end)
{
    if (!state.view()) return;
    const DuziViewContext c = contextOf(state);
    const DuziView& view = c.view;
    if (!view.isPreview || state.dropping) {
        resetDrag(state);
        state.changed();
        return;
    }
    const auto from = slotUnder(c, start);
    const auto finish = [&state] {
        resetDrag(state);
        DuziViewHandlers::reportChanges(state);
        state.changed();
    };
    if (!(distance(start, end) > kClickDistance)) {
        // A click: a remove button, the hub, or a seat.
        const auto button = removeButtonAt(c, start);
        if (button && removeButtonAt(c, end) == button) {
            removeSeat(c, *button);
        } else if (!from || from->isExpansion()) {
            const Vec2 centre = c.centre();
            const auto onClose = view.onClose;
            if (onClose && c.geometry.isCentre({end.x - centre.x, end.y - centre.y})) onClose();
        } else if (const auto onActivate = view.onActivate) {
            onActivate(*from);
        }
        return finish();
    }
    if (!from) return finish();
    if (isOutside(c, end)) {
        removeSeat(c, *from);
        return finish();
    }
    const auto fan = openFan(c);
    if (fan && view.onMoveAcross) {
        std::optional<DuziSlotIndex> seat, item, target;
        if (from->isExpansion()) {
            item = from;
            seat = target = DuziSeatPlacement::slotAt(c, end);
        } else {
            seat = from;
            item = target = DuziSeatPlacement::fanItemAt(c, end);
        }
        const auto slot = item ? fanSlotIndex(fan->group, item->slot) : std::nullopt;
        if (seat && item && slot) {
            // A move that would put a group inside its own fans is not made: the glyph goes home.
            if (crossingNests(c, *seat, *item, *fan)) return finish();
            const DuziSlotIndex s = *seat, g = *slot;
            const Uuid ring = fan->group.id;
            commit(state, c, *target, [s, ring, g](const DuziView& v) {
                if (v.onMoveAcross) v.onMoveAcross(s, ring, g);
            });
            return state.changed();
        }
    }
    if (from->isExpansion()) {
        const auto to = DuziSeatPlacement::fanItemAt(c, end);
        if (to && *to != *from && fan && view.onMoveFan) {
            const auto a = fanSlotIndex(fan->group, from->slot), b = fanSlotIndex(fan->group, to->slot);
            if (a && b) {
                const Uuid ring = fan->group.id;
                commit(state, c, *to, [ring, a = *a, b = *b](const DuziView& v) {
                    if (v.onMoveFan) v.onMoveFan(ring, a, b);
                });
                return state.changed();
            }
        }
    } else if (view.onMove) {
        const auto to = DuziSeatPlacement::slotAt(c, end);
        if (to && *to != *from) {
            const DuziSlotIndex f = *from, t = *to;
            commit(state, c, t, [&state, f, t](const DuziView& v) {
                if (v.onMove) v.onMove(f, t);
                // The open fan follows its group slot.
                if (state.previewFanParent == f) state.previewFanParent = t;
                else if (state.previewFanParent == t) state.previewFanParent = f;
            });
            return state.changed();
        }
    }
    finish();
}

bool DuziPreviewEditing::isDesktopEntry(const std::string& path)
{
    return std::filesystem::path(path).extension() == ".desktop";
}

bool DuziPreviewEditing::dropApps(DuziViewState& state, const std::vector<std::string>& paths, Vec2 point)
{
    if (!state.view() || !state.view()->isPreview || !state.view()->onDropApps) return false;
    if (paths.empty()) return false;
    const DuziViewContext c = contextOf(state);
    const auto target = DuziSeatPlacement::slotAt(c, point);
    std::vector<std::string> apps;
    for (const std::string& path : paths) {
        if (apps.size() >= kMaxDroppedPaths) break;
        if (isDesktopEntry(path)) apps.push_back(path);
    }
    // Reported after the drop has been accepted, in the order the items were dropped.
    state.plainSteps().nextTurn(state.plainSteps().current(), [&state, apps = std::move(apps), target] {
        if (apps.empty() || !state.view() || !state.view()->onDropApps) return;
        const auto onDropApps = state.view()->onDropApps;
        onDropApps(apps, target);
    });
    return true;
}

std::optional<DuziSlotIndex> DuziPreviewEditing::removeButtonAt(const DuziViewContext& c, Vec2 point)
{
    for (const DuziSlotIndex& seat : buttonSeats(c))
        if (const auto at = buttonCentre(c, seat); at && distance(*at, point) <= 8 * c.scale()) return seat;
    return std::nullopt;
}

std::string DuziPreviewEditing::helpAt(DuziViewState& state, Vec2 point)
{
    if (!state.view() || !state.view()->isPreview) return {};
    if (removeButtonAt(contextOf(state), point)) return "Remove from the ring";
    if (const auto& f = state.caption.renameFrame; f && !state.renaming && point.x >= f->x && point.x <= f->x + f->width &&
                                                   point.y >= f->y && point.y <= f->y + f->height)
        return "Click to rename this ring";
    return {};
}

namespace {

// A remove button springs in from half its size as its seat becomes hovered, and shrinks away again
// when the seat is no longer hovered (or another seat takes the button).
std::optional<Layer> removeButton(const DuziViewContext& c, bool fanItem)
{
    const DuziOverlayFade fade{fanItem ? "remove.fan" : "remove.seat", Animation::spring(0.2, 0.8), 0.5};
    for (const DuziSlotIndex& seat : buttonSeats(c)) {
        if (seat.isExpansion() != fanItem) continue;
        const auto at = buttonCentre(c, seat);
        if (!at) continue;
        const std::string id = std::to_string(seat.layer) + "." + std::to_string(seat.slot);
        return fade.show(c, id, removeBadge(*at, c.scale()), *at);
    }
    return fade.show(c, {}, std::nullopt);
}

} // namespace

std::optional<Layer> DuziPreviewEditing::seatRemoveButton(const DuziViewContext& c) { return removeButton(c, false); }

std::optional<Layer> DuziPreviewEditing::fanItemRemoveButton(const DuziViewContext& c) { return removeButton(c, true); }

std::optional<Layer> DuziPreviewEditing::dragGhost(const DuziViewContext& c)
{
    // The ghost fades in as a drag begins and out on its last picture once the drag has ended.
    const DuziOverlayFade whole{"ghost", Animation::easeOut(0.12)};
    if (!c.view.isPreview || !c.state.dragging || !c.state.dragPoint) return whole.show(c, {}, std::nullopt);
    const DuziSlotIndex dragged = *c.state.dragging;
    const Vec2 centre = c.centre();
    const double s = c.scale();
    GroupLayer ghost;
    // The target's outline, and the slot it holds crossing over to the dragged slot's seat; a new target
    // fades in as the last one fades out.
    const DuziOverlayFade targetFade{"ghost.target", Animation::easeOut(0.14)};
    GroupLayer aimed;
    std::string aimedAt;
    if (const auto target = c.state.dragTarget; target && *target != dragged) {
        aimedAt = std::to_string(target->layer) + "." + std::to_string(target->slot);
        if (const auto shape = DuziSeatPlacement::seatShape(c, static_cast<int>(target->layer), static_cast<int>(target->slot))) {
            const double f = c.geometry.frameSize();
            const Path outline = c.pieces().path(*shape, {0, 0, f, f});
            aimed.children.push_back(ShapeLayer{outline, white(0.14), Stroke{white(0.85), 2 * s}});
        }
        const auto displaced = actionAt(c, *target);
        const auto from = DuziSeatPlacement::seatPoint(c, static_cast<int>(target->layer), static_cast<int>(target->slot));
        const auto to = DuziSeatPlacement::seatPoint(c, static_cast<int>(dragged.layer), static_cast<int>(dragged.slot));
        if (displaced && from && to) {
            const std::string key = "drag.cross." + std::to_string(target->layer) + "." + std::to_string(target->slot);
            const double k = DuziViewLevels::level(c, key, 1, Animation::spring(0.24, 0.85));
            GroupLayer crossing;
            crossing.transform = AffineTransform::translation(centre.x + from->x + (to->x - from->x) * k,
                                                              centre.y + from->y + (to->y - from->y) * k);
            crossing.children.push_back(glyphOf(c, *target, *displaced));
            aimed.children.push_back(std::move(crossing));
        }
    }
    if (auto layer = targetFade.show(c, aimedAt, aimed.children.empty() ? std::nullopt : std::optional<Layer>(std::move(aimed))))
        ghost.children.push_back(std::move(*layer));
    // The dragged slot's glyph, lifted towards the pointer; it fades while it comes and goes.
    const DuziOverlayFade glyphFade{"ghost.glyph", Animation::easeOut(0.12)};
    std::optional<Layer> lifted;
    if (const auto action = actionAt(c, dragged); action && c.state.dragTarget != dragged) {
        const double lift = std::clamp(c.state.dragLift.value(c.t), 0.0, 1.5);
        const auto seat = DuziSeatPlacement::seatPoint(c, static_cast<int>(dragged.layer), static_cast<int>(dragged.slot));
        const Vec2 home = seat ? Vec2{seat->x, seat->y} : Vec2{0, 0};
        const Vec2 pointer{c.state.dragPoint->x - centre.x, c.state.dragPoint->y - centre.y};
        const Vec2 under{home.x + (pointer.x - home.x) * lift, home.y + (pointer.y - home.y) * lift};
        // Released, the glyph flies from the pointer into its target's seat.
        const auto fly = c.state.dropping ? std::optional(Animation::spring(0.22, 0.88)) : std::nullopt;
        const Vec2 at{DuziViewLevels::level(c, "drag.ghost.x", under.x, fly), DuziViewLevels::level(c, "drag.ghost.y", under.y, fly)};
        GroupLayer glyph;
        const double grow = c.state.dropping ? 1 : 1 + 0.25 * lift;
        glyph.transform = AffineTransform::scaling(grow).then(AffineTransform::translation(centre.x + at.x, centre.y + at.y));
        if (!c.state.dropping) glyph.shadow = Shadow{black(0.55 * std::clamp(lift, 0.0, 1.0)), 10 * s, {0, 5 * s}};
        glyph.children.push_back(glyphOf(c, dragged, *action));
        lifted = Layer(std::move(glyph));
    }
    if (auto layer = glyphFade.show(c, "glyph", std::move(lifted))) ghost.children.push_back(std::move(*layer));
    return whole.show(c, "ghost", ghost.children.empty() ? std::nullopt : std::optional<Layer>(std::move(ghost)));
}

std::optional<Layer> DuziPreviewEditing::dragRemoveBadge(const DuziViewContext& c)
{
    // The badge grows from 0.6 of its size as the pointer crosses out, and shrinks away as it comes back.
    const DuziOverlayFade fade{"removeBadge", Animation::easeOut(0.12), 0.6};
    if (!c.view.isPreview || !c.state.dragging || !c.state.dragPoint || !isOutside(c, *c.state.dragPoint))
        return fade.show(c, {}, std::nullopt);
    const double s = c.scale();
    const Vec2 at = *c.state.dragPoint;
    const double r = 11 * s;
    const double arm = 3.6 * s;
    Path cross;
    cross.moveTo({at.x - arm, at.y - arm}).lineTo({at.x + arm, at.y + arm});
    cross.moveTo({at.x + arm, at.y - arm}).lineTo({at.x - arm, at.y + arm});
    GroupLayer badge;
    badge.shadow = Shadow{black(0.4), 3, {0, 1}};
    badge.children.push_back(filled(Path::circle(at, r), white(1)));
    // The cross is cut out of the disc, showing the grey beneath.
    badge.children.push_back(filled(Path::circle(at, r - 1.2 * s), grey(0.28)));
    badge.children.push_back(ShapeLayer{cross, std::nullopt, Stroke{white(1), 2.2 * s, LineCap::round}});
    return fade.show(c, "badge", Layer(std::move(badge)), at);
}

} // namespace vorn
