// Stand-in seats until the seat issue draws them: a plate disc in the paint's disc colours, and each seat
// as its outline in the face colours, lit when hovered, with its slot's title. Seats arrive and leave in
// their arrival pose with the motion of their turn.
#include "duzi/view/DuziSeatLayers.h"

#include "duzi/view/DuziPoseAnimation.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatsUnion.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziSlotTitle.h"
#include "model/DuziTint.h"

#include <sstream>

namespace vorn {

namespace {

std::string keyOf(const DuziViewContext& c, const std::string& what)
{
    std::ostringstream key;
    key << what << '|' << c.view.group.id.toString() << '|' << c.look.lookKey() << '|' << c.scale();
    return key.str();
}

bool seatAway(const DuziViewContext& c)
{
    if (c.view.isPreview) return c.state.previewPhase == DuziArrivalPhase::hidden;
    return c.view.isLeaving || !c.state.hasAppeared;
}

} // namespace

std::optional<Layer> DuziSeatLayers::plate(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    if (g.layerCount <= 0 || c.view.group.layers.empty()) return std::nullopt;
    const Vec2 centre = c.centre();
    const double radius = g.outerRadius(static_cast<int>(c.view.group.layers.size()) - 1) + 4 * g.scale;
    LinearGradient disc;
    disc.stops = {{0, c.paint().discTop}, {1, c.paint().discBottom}};
    disc.start = {centre.x, centre.y - radius};
    disc.end = {centre.x, centre.y + radius};
    GroupLayer group;
    group.key = keyOf(c, "plate");
    group.children.push_back(ShapeLayer{Path::circle(centre, radius), Fill(disc), Stroke{Fill(c.paint().rim), 1 * g.scale}});
    return Layer(std::move(group));
}

Path DuziSeatLayers::backingShape(const DuziViewContext& c)
{
    const double s = c.geometry.frameSize();
    return DuziSeatsUnion{DuziSeatPlacement::allSeatShapes(c)}.path({0, 0, s, s}, c.pieces());
}

Layer DuziSeatLayers::seatsLayer(const DuziViewContext& c, bool)
{
    GroupLayer group;
    group.children.push_back(ShapeLayer{backingShape(c), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    return group;
}

Layer DuziSeatLayers::duziSeat(const DuziViewContext& c, int layer, int slot, const DuziAction& action, bool, double,
                               Rgba, DuziThemeKind)
{
    const DuziGeometry& g = c.geometry;
    const int count = static_cast<int>(c.view.group.layers[static_cast<std::size_t>(layer)].slots.size());
    const double s = g.frameSize();
    const DuziSlotShape shape = DuziViewPlacement::seatOutline(c, slot, DuziViewPlacement::seatBand(c, layer, slot, count));
    const Path outline = c.pieces().path(shape, {0, 0, s, s});
    const DuziSlotIndex index{layer, slot};
    const bool hovered = c.look.hovered == index || (c.view.isPreview && (c.state.previewHover == index || c.view.selected == index));
    const Vec2 centre = c.centre();
    const DuziPoint point = DuziGeometry::point(g.seatPolar(layer, slot, count, false));
    const Vec2 place{centre.x + point.x, centre.y + point.y};

    GroupLayer seat;
    const Box bounds = outline.controlBounds();
    LinearGradient face;
    face.stops = {{0, hovered ? c.paint().faceLit : c.paint().faceTop}, {1, hovered ? c.paint().faceLit : c.paint().faceBottom}};
    face.start = {bounds.x, bounds.y};
    face.end = {bounds.x, bounds.y + bounds.height};
    seat.children.push_back(ShapeLayer{outline, Fill(face), Stroke{Fill(c.paint().hair), 1 * g.scale}});
    if (action.isConfigured()) {
        TextLayer title;
        title.text = displayTitle(action, c.view.config);
        title.size = 9.5 * g.scale;
        title.weight = hovered ? 600 : 500;
        title.colour = c.paint().ink;
        title.maxWidth = std::max(g.layerThickness * 1.1, 20.0);
        title.anchor = place;
        seat.children.push_back(std::move(title));
    }
    std::ostringstream key;
    key << keyOf(c, "seat") << '|' << layer << '.' << slot << '|' << (hovered ? "lit" : "rest");
    seat.key = key.str();

    // The seat's arrival: its pose and opacity travel with the motion of its own turn.
    DuziPose target = DuziViewPlacement::seatArrivalPose(c, layer, slot, count, true);
    if (seatAway(c) && c.look.designMoves && c.profile().signature == DuziSignature::none)
        target.opacity = c.profile().hiddenOpacity;
    Transaction transaction = Transaction::immediate();
    double since = c.t;
    if (c.state.phaseChange) {
        since = c.state.phaseChange->at;
        if (c.state.phaseChange->transaction.effectiveAnimation()) {
            const int layers = static_cast<int>(c.view.group.layers.size());
            const auto own = c.view.isLeaving
                                 ? c.motion.departure(layer, layers, slot, count, DuziViewStaging::largestLayerCount(c))
                                 : c.motion.arrival(layer, slot, count);
            transaction = own ? Transaction::animated(*own) : c.state.phaseChange->transaction;
        }
    }
    std::ostringstream id;
    id << layer << '.' << slot;
    auto [entry, made] = c.state.seatPoses.try_emplace(id.str(), Animated<DuziPose>(target));
    const DuziPose pose = followPose(entry->second, target, since, transaction, c.t);
    seat.transform = poseTransform(pose, place, centre);
    seat.opacity = pose.opacity;
    return seat;
}

Layer DuziSeatLayers::seatCutOutMask(const DuziViewContext& c)
{
    const double s = c.geometry.frameSize();
    const Path seats = backingShape(c);
    GroupLayer group;
    group.children.push_back(ShapeLayer{Path::rect({0, 0, s, s}), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    GroupLayer cut;
    cut.blendMode = BlendMode::destinationOut;
    cut.children.push_back(ShapeLayer{seats, Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    group.children.push_back(std::move(cut));
    group.compositingGroup = true;
    return group;
}

Rgba DuziSeatLayers::glowColour(const DuziViewContext& c)
{
    const DuziAppearance& a = c.look.appearance;
    if (a.glowColour == DuziGlowColour::custom) return tintColor(DuziTint::custom, a.glowCustom).value_or(Rgba{1, 1, 1, 1});
    if (const auto own = designGlowColour(a, a.glowColour)) return *own;
    if (const auto t = tint(a.glowColour))
        if (const auto colour = color(*t)) return *colour;
    return {1, 1, 1, 1};
}

std::optional<Layer> DuziSeatLayers::hoverGlow(const DuziViewContext&, std::optional<DuziSlotIndex>, bool, double,
                                               double, double)
{
    return std::nullopt;
}

} // namespace vorn
