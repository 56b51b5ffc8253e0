#include "duzi/designs/pieces/SolarisSunlitFace.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include <cmath>
#include <numbers>

namespace vorn {

using namespace ornament;

Rgba solarisLightened(Rgba colour)
{
    const auto up = [](double v) { return unit(v) + (1 - unit(v)) * 0.45; };
    return {up(colour.red), up(colour.green), up(colour.blue), 1};
}

Path solarisSunLinePath(Vec2 centre, double from, double to)
{
    return Path().moveTo({centre.x + from, centre.y}).lineTo({centre.x + to, centre.y});
}

Path solarisReflectionPath(Vec2 centre, double radius, double halfAngleDegrees, double thickness)
{
    const double R = radius;
    const double a = halfAngleDegrees * std::numbers::pi / 180;
    if (!std::isfinite(R) || !(R > 0) || !std::isfinite(a) || !std::isfinite(thickness)) return Path();
    const double y = R * std::sin(a);
    const double x0 = R * std::cos(a);
    const double g = std::max(R - x0 - thickness, 0.5);
    const double rho = (y * y + g * g) / (2 * g);
    Path path;
    path.addArc(centre, R, -a, a);
    path.addArc({centre.x + x0 + g - rho, centre.y}, rho, std::atan2(y, rho - g), std::atan2(-y, rho - g));
    path.close();
    return path;
}

std::optional<SolarisSunLineSpan> solarisSunLineSpan(const SolarisSunlitFace& face)
{
    const double o = face.orbit ? *face.orbit : face.reach ? *face.reach : 0;
    if (!std::isfinite(o) || !(o > 0)) return std::nullopt;
    const double r = face.radius;
    const double s = face.scale;
    return SolarisSunLineSpan{r + 3 * s, std::max(r + 6 * s, o - face.sunRadius)};
}

Layer solarisSunlitFaceLayer(const SolarisSunlitFace& face, double level)
{
    const double r = face.radius;
    const double s = face.scale;
    if (!std::isfinite(r) || !(r > 0) || !std::isfinite(s) || !(s > 0)) return Layer{};
    const Vec2 c{r, r};
    const Rgba L = solarisLightened(face.colour);
    const Rgba colour = face.colour;
    const std::string key = "solaris.face|" + face.identity + "|" + keyOf({r, s, colour.red, colour.green, colour.blue});

    // Everything but the glow rings is still while the face fades. The sun line's far part, past the
    // reach of the rings' blur, is a picture of its own, so the line's picture under the rings stays
    // small. It is cut where a dash starts, so the two parts draw the dashes the whole line would, and
    // as the far part overlaps nothing it looks the same under its own opacity as under the face's.
    std::vector<Layer> line;
    std::vector<Layer> farLine;
    if (const auto span = solarisSunLineSpan(face)) {
        const Fill ink = withAlpha(colour, 0.28);
        const double period = 7 * s;
        const double cut = span->from + std::ceil((r + 25 * s - span->from) / period) * period;
        if (cut < span->to) {
            line.push_back(stroked(solarisSunLinePath(c, span->from, cut), ink, s, LineCap::butt, {2 * s, 5 * s}));
            farLine.push_back(stroked(solarisSunLinePath(c, cut, span->to), ink, s, LineCap::butt, {2 * s, 5 * s}));
        } else {
            line.push_back(stroked(solarisSunLinePath(c, span->from, span->to), ink, s, LineCap::butt, {2 * s, 5 * s}));
        }
    }
    std::vector<Layer> still;
    still.push_back(filled(Path::circle(c, r), RadialGradient{{{0, withAlpha(L, 0.85)}, {1, withAlpha(colour, 0)}},
                                                              {c.x + 0.75 * r, c.y}, 0, 1.25 * r}));
    const double R = r - 1.2 * s;
    if (R > 0) {
        GroupLayer crescent = group({Layer(blurred({filled(solarisReflectionPath(c, R, 55, 2.8 * s), withAlpha(L, 0.7))}, 1.6 * s)),
                                     filled(solarisReflectionPath(c, R, 55, 2.4 * s), L)});
        crescent.mask = std::make_shared<const Layer>(filled(
            Path::rect({c.x - R, c.y - R, 2 * R, 2 * R}),
            LinearGradient{{{0.12, Rgba{1, 1, 1, 0}}, {0.42, Rgba{1, 1, 1, 1}}, {0.58, Rgba{1, 1, 1, 1}}, {0.88, Rgba{1, 1, 1, 0}}},
                           {c.x, c.y - R},
                           {c.x, c.y + R}}));
        still.push_back(std::move(crescent));
    }

    GroupLayer rings = keyed(key + "|rings",
                             {Layer(blurred({strokedCurve(Path::circle(c, r + 8 * s), withAlpha(colour, 0.8), 5 * s)}, 4.5 * s, 0.5)),
                              strokedCurve(Path::circle(c, r + 6 * s), withAlpha(L, 0.95), 1.3 * s)});
    rings.transform = AffineTransform::scalingAbout(c, 0.7 + 0.3 * unit(level));

    // Each part keeps its own picture and takes the face's opacity as it is composited. The rings are
    // circles about the moon and look the same turned or not: they are composited straight, and only
    // the line under them and the lit face over them turn to the sun. Turned as one, the whole face's
    // glow, most of its pixels, was resampled on every frame the moon moved.
    const double opacity = unit(face.strength) * unit(level);
    const AffineTransform towardsSun = AffineTransform::rotationAbout(c, std::isfinite(face.facing) ? face.facing : 0);
    const auto turned = [&](std::string part, std::vector<Layer> children) {
        GroupLayer picture = keyed(key + part, std::move(children));
        picture.transform = towardsSun;
        picture.opacity = opacity;
        return Layer(std::move(picture));
    };
    rings.opacity = opacity;
    std::vector<Layer> parts;
    if (!line.empty()) parts.push_back(turned("|line", std::move(line)));
    parts.push_back(std::move(rings));
    parts.push_back(turned("|still", std::move(still)));
    if (!farLine.empty()) parts.push_back(turned("|farLine", std::move(farLine)));
    return group(std::move(parts));
}

DuziDesignDrawing drawSolarisSunlitFace(const SolarisSunlitFace& face, const DuziDesignFrame& frame)
{
    const std::string identity = face.identity.empty() ? std::string{} : "solaris.face|" + face.identity;
    const DuziOrnamentLevel level =
        duziOrnamentLevel(frame, identity, face.lit ? 1 : 0, Animation::easeInOut(0.5), identity.empty() ? std::nullopt : std::optional<double>(0));
    if (level.value <= 0 && !level.animating) return {};
    return {solarisSunlitFaceLayer(face, level.value), level.animating, std::nullopt};
}

} // namespace vorn
