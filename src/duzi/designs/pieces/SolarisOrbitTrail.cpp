#include "duzi/designs/pieces/SolarisOrbitTrail.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include "toolkit/layer/KeptMemo.h"

#include <cmath>
#include <numbers>

namespace vorn {

using namespace ornament;

std::vector<SolarisTrailPiece> solarisTrailPieces(double orbit, double canvas)
{
    std::vector<SolarisTrailPiece> pieces;
    if (!std::isfinite(orbit) || !(orbit > 1) || !std::isfinite(canvas)) return pieces;
    const Vec2 sun{canvas / 2 + orbit, canvas / 2};
    const double step = 0.8726646259971648 / kSolarisTrailPiecesPerSide;
    const double pi = std::numbers::pi;
    pieces.reserve(2 * kSolarisTrailPiecesPerSide);
    for (const int d : {-1, 1}) {
        for (int i = 0; i < kSolarisTrailPiecesPerSide; ++i) {
            SolarisTrailPiece piece;
            piece.path.addArc(sun, orbit, pi + d * i * step, pi + d * (i + 1) * step);
            piece.weight = std::pow(1.0 - static_cast<double>(i) / kSolarisTrailPiecesPerSide, 1.6);
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

double solarisTrailCanvas(const SolarisOrbitTrail& trail) { return 2 * trail.orbit + 80 * trail.scale; }

namespace {

// The wake at full strength: its 80 arcs each way.
GroupLayer solarisTrailPicture(const SolarisOrbitTrail& trail, double canvas, const std::string& key)
{
    const double s = trail.scale;
    const std::vector<SolarisTrailPiece> pieces = solarisTrailPieces(trail.orbit, canvas);
    if (pieces.empty()) return GroupLayer{};
    const double a = unit(trail.strength);
    std::vector<Layer> glow;
    std::vector<Layer> core;
    glow.reserve(pieces.size());
    core.reserve(pieces.size());
    for (const SolarisTrailPiece& piece : pieces) {
        const double f = piece.weight;
        glow.push_back(strokedCurve(piece.path, withAlpha(trail.colour, a * f * 0.5), s * f * 5.5, LineCap::round));
        core.push_back(strokedCurve(piece.path, withAlpha(trail.colour, a * f * 0.95), s * (1.7 * f + 0.7), LineCap::round));
    }
    return keyed(key, {Layer(blurred(std::move(glow), 2.4 * s, 0.5)), Layer(group(std::move(core)))});
}

} // namespace

Layer solarisOrbitTrailLayer(const SolarisOrbitTrail& trail, double level)
{
    const double s = trail.scale;
    if (!std::isfinite(s) || !(s > 0)) return Layer{};
    const double canvas = solarisTrailCanvas(trail);
    if (!std::isfinite(trail.orbit) || !(trail.orbit > 1) || !std::isfinite(canvas)) return Layer{};
    const double a = unit(trail.strength);
    const std::string key = "solaris.trail|" + trail.identity + "|" +
                            keyOf({trail.orbit, s, a, trail.colour.red, trail.colour.green, trail.colour.blue});
    // The wake is the same frame after frame while its moon stays lit (only its opacity fades): its 160
    // arcs are built once per look, not measured out again every frame.
    thread_local KeptMemo<SolarisOrbitTrail, GroupLayer> kept("solaris trail pictures", 4);
    const GroupLayer& picture = kept.get(trail, [&] { return solarisTrailPicture(trail, canvas, key); });
    if (picture.children.empty()) return Layer{};
    GroupLayer all = picture;
    all.opacity = unit(level);
    return all;
}

DuziDesignDrawing drawSolarisOrbitTrail(const SolarisOrbitTrail& trail, const DuziDesignFrame& frame)
{
    const std::string identity = trail.identity.empty() ? std::string{} : "solaris.trail|" + trail.identity;
    const DuziOrnamentLevel level = duziOrnamentLevel(frame, identity, trail.lit ? 1 : 0, Animation::easeInOut(0.5),
                                                      identity.empty() ? std::nullopt : std::optional<double>(0));
    if (level.value <= 0 && !level.animating) return {};
    return {solarisOrbitTrailLayer(trail, level.value), level.animating, std::nullopt};
}

} // namespace vorn
