#include "duzi/designs/pieces/SolarisMover.h"

#include "duzi/designs/pieces/SolarisSchedule.h"
#include "duzi/panel/SolarisClock.h"

#include <cmath>
#include <numbers>

namespace vorn {

double solarisFacing(Vec2 p) { return std::atan2(p.y, p.x) + std::numbers::pi; }

DuziDesignDrawing drawSolarisMover(const SolarisMover& mover, const DuziDesignFrame& frame)
{
    const DuziDesignEnvironment& env = frame.environment;
    if (mover.clock && std::isfinite(env.mediaTime)) mover.clock->advance(env.mediaTime);
    Vec2 p{};
    if (mover.position) p = mover.position(mover.clock ? mover.clock->display() : 0);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = {};
    const double theta = solarisFacing(p);

    GroupLayer moon;
    moon.transform = AffineTransform::translation(p.x, p.y);
    if (mover.trail) {
        GroupLayer trail;
        trail.transform = AffineTransform::translation(-mover.trailSize.x / 2, -mover.trailSize.y / 2)
                              .then(AffineTransform::rotation(theta));
        trail.children.push_back(*mover.trail);
        moon.children.push_back(std::move(trail));
    }
    if (mover.content) moon.children.push_back(*mover.content);
    if (mover.edge) {
        GroupLayer edge;
        edge.transform = AffineTransform::rotation(theta);
        edge.children.push_back(*mover.edge);
        moon.children.push_back(std::move(edge));
    }
    DuziDesignDrawing drawing{std::move(moon), false, std::nullopt};
    if (mover.clock)
        drawing.tickInterval = SolarisSchedule(*mover.clock, mover.interval, false)
                                   .tickInterval({env.reduceMotion, env.appActive});
    return drawing;
}

} // namespace vorn
