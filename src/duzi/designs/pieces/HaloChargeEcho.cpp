#include "duzi/designs/pieces/HaloChargeEcho.h"

#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloCurves.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

double haloEchoEnvelope(double x)
{
    if (!(x > 0) || x >= 1) return 0;
    if (x < 0.35) return halo::smoothstep(x / 0.35);
    return halo::smoothstep(std::clamp(1 - (x - 0.35) / 0.65, 0.0, 1.0));
}

double haloEchoLimit(const HaloChargeEcho& echo)
{
    double largest = 0;
    for (const auto& [shape, delay] : echo.seats)
        if (std::isfinite(delay)) largest = std::max(largest, delay);
    return 0.7 * largest + 0.46 + 0.1;
}

DuziDesignDrawing haloChargeEchoAt(const HaloChargeEcho& echo, double t)
{
    if (!std::isfinite(t) || t > haloEchoLimit(echo) || !(echo.side > 0) || !std::isfinite(echo.side)) return {};
    // While any outline shows, the stack holds one piece per outline, in order: an empty group until its
    // flash begins, then the outline, dark at no opacity once it has faded. The stack keeps its pieces
    // from frame to frame as the outlines flash in turn, so only those whose level changed are drawn
    // again, rather than the whole ring of outlines each time one of them starts or ends its flash.
    std::vector<std::optional<double>> levels;
    levels.reserve(echo.seats.size());
    bool shows = false;
    for (const auto& [shape, delay] : echo.seats) {
        const double x = (t - 0.7 * (std::isfinite(delay) ? delay : 0)) / 0.46;
        const double a = halo::shownLevel(haloEchoEnvelope(x)); // none below half a level of 256: no pixel
        shows = shows || a > 0;
        levels.push_back(a > 0 || x >= 1 ? std::optional<double>(a) : std::nullopt);
    }
    GroupLayer stack;
    for (std::size_t i = 0; i < echo.seats.size() && shows; ++i) {
        if (!levels[i]) {
            stack.children.push_back(GroupLayer{});
            continue;
        }
        const DuziSlotShape& shape = echo.seats[i].first;
        // Each outline is a keyed raster; only its opacity follows the envelope. It is keyed on what it
        // draws, not on the seat that started the echo, so every echo round the ring shares one raster
        // per seat and a seat hovered for the first time makes none.
        const Path path = duziSlotShapePath(shape, {0, 0, echo.side, echo.side});
        GroupLayer outline;
        std::size_t look = std::hash<Path>()(path);
        for (double v : {echo.glow ? 1.0 : 0.0, echo.colour.red, echo.colour.green, echo.colour.blue, echo.colour.alpha, echo.scale})
            look = look * 1099511628211u ^ std::hash<double>()(v);
        outline.key = "haloEcho|" + std::to_string(look);
        outline.opacity = *levels[i];
        if (echo.glow) {
            outline.children.push_back(halo::stroked(path, Rgba{0.62, 0.75, 1.0, 0.18}, 2.4 * echo.scale));
            outline.children.push_back(halo::stroked(path, Rgba{0.92, 0.95, 1.0, 0.85}, 1.3 * echo.scale));
        } else {
            outline.children.push_back(halo::stroked(path, halo::withOpacity(echo.colour, 0.42), 1.1 * echo.scale));
        }
        stack.children.push_back(std::move(outline));
    }
    DuziDesignDrawing drawing;
    drawing.tickInterval = 1.0 / 60;
    drawing.animating = true;
    if (!stack.children.empty()) drawing.layer = Layer(std::move(stack));
    return drawing;
}

DuziDesignDrawing haloChargeEcho(const HaloChargeEcho& echo, const DuziDesignFrame& frame)
{
    const double now = frame.environment.time;
    HaloChargeEchoState scratch;
    HaloChargeEchoState& state = halo::lookState(frame, "haloEcho|" + echo.identity, scratch);
    if (!state.seen) {
        state.seen = true;
        state.start = now;
    }
    return haloChargeEchoAt(echo, now - state.start);
}

} // namespace vorn
