#include "tour/TourOverlayLayout.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

using M = TourOverlayMetrics;

double intersectionArea(const Box& a, const Box& b)
{
    const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool intersects(const Box& a, const Box& b)
{
    return intersectionArea(a, b) > 0;
}

double clampBetween(double value, double low, double high)
{
    return std::min(std::max(low, high), std::max(value, low));
}

} // namespace

std::optional<TourShown> measureTargets(const std::vector<TourTarget>& targets, const TourRegistry::Frames& frames,
                                        Vec2 overlayOrigin)
{
    TourShown shown;
    for (const TourTarget& target : targets) {
        const auto found = frames.find(target);
        if (found == frames.end()) return std::nullopt;
        const TourFrame& frame = found->second;
        const double growX = M::spotlightMargin + frame.outset.x;
        const double growY = M::spotlightMargin + frame.outset.y;
        const Box rect{frame.rect.x - overlayOrigin.x - growX, frame.rect.y - overlayOrigin.y - growY,
                       frame.rect.width + 2 * growX, frame.rect.height + 2 * growY};
        shown.rects.push_back(rect);
        shown.radii.push_back(std::isinf(frame.radius) ? std::min(rect.width, rect.height) / 2
                                                       : frame.radius + M::spotlightMargin);
    }
    shown.sidebarFirst = !targets.empty() && targets.front().isSidebar();
    return shown;
}

TourCardPlacement placeTourCard(const std::vector<Box>& rects, const Box& container, Vec2 size)
{
    const double w = size.x;
    const double h = size.y;
    if (rects.empty())
        return {{container.x + container.width / 2 - w / 2, container.y + container.height / 2 - h / 2}, {0, 0},
                TourTailEdge::none};
    const Box& anchor = rects.front();
    const double midX = anchor.x + anchor.width / 2;
    const double midY = anchor.y + anchor.height / 2;
    const double lowX = container.x + M::edgeMargin;
    const double highX = container.x + container.width - M::edgeMargin - w;
    const double lowY = container.y + M::edgeMargin;
    const double highY = container.y + container.height - M::edgeMargin - h;

    Box best{};
    int bestSide = 0;
    double bestCost = INFINITY;
    for (int side = 0; side < 4; ++side) {
        for (int alignment = 0; alignment < 3; ++alignment) {
            double x = 0;
            double y = 0;
            if (side < 2) {
                y = side == 0 ? anchor.y + anchor.height + M::gap : anchor.y - M::gap - h;
                x = alignment == 0 ? midX - w / 2 : alignment == 1 ? anchor.x : anchor.x + anchor.width - w;
            } else {
                x = side == 2 ? anchor.x + anchor.width + M::gap : anchor.x - M::gap - w;
                y = alignment == 0 ? midY - h / 2 : alignment == 1 ? anchor.y : anchor.y + anchor.height - h;
            }
            const Box card{clampBetween(x, lowX, highX), clampBetween(y, lowY, highY), w, h};
            double covered = 0;
            for (const Box& rect : rects) covered += intersectionArea(card, rect);
            const Vec2 c = card.centre();
            const double cost = M::overlapWeight * covered + std::hypot(c.x - midX, c.y - midY) + M::sidePenalty * side +
                                M::alignmentPenalty * alignment;
            if (cost < bestCost) {
                bestCost = cost;
                best = card;
                bestSide = side;
            }
        }
    }

    TourCardPlacement placement{{best.x, best.y}, {0, 0}, TourTailEdge::none};
    if (intersects(best, anchor)) return placement;
    const double m = clampBetween(midX, best.x + M::tailInset, best.x + best.width - M::tailInset);
    const double n = clampBetween(midY, best.y + M::tailInset, best.y + best.height - M::tailInset);
    switch (bestSide) {
    case 0: placement.tailEdge = TourTailEdge::top; placement.tailPoint = {m, best.y}; break;
    case 1: placement.tailEdge = TourTailEdge::bottom; placement.tailPoint = {m, best.y + best.height}; break;
    case 2: placement.tailEdge = TourTailEdge::leading; placement.tailPoint = {best.x, n}; break;
    default: placement.tailEdge = TourTailEdge::trailing; placement.tailPoint = {best.x + best.width, n}; break;
    }
    return placement;
}

} // namespace vorn
