#include "icons/qt/DuziLibraryIcon.h"

#include "icons/DuziIconLibrary.h"
#include "toolkit/layer/KeptMemo.h"
#include "toolkit/layer/KeptPathBytes.h"
#include "toolkit/render/PathOperations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr Vec2 centre{12, 12};

// A point at radius r and an angle in degrees clockwise from straight up.
Vec2 polar(double r, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {12 + r * std::sin(a), 12 - r * std::cos(a)};
}

Path disc(double diameter) { return Path::circle(centre, diameter / 2); }
Path circleAt(Vec2 at, double radius) { return Path::circle(at, radius); }

Path stroked(const Path& path, double width, LineCap cap, LineJoin join)
{
    return strokeOutline(path, {width, cap, join, 10});
}

Path seams(double width)
{
    Path lines;
    for (int k = 0; k < 8; ++k) lines.moveTo(centre).lineTo(polar(14, 22.5 + k * 45));
    return stroked(lines, width, LineCap::butt, LineJoin::miter);
}

// Convex corners rounded by r and slivers thinner than 2r removed: the shape shrunk by r (what is
// left after taking away its own round-joined stroke 2r wide), then grown back by r.
Path rounded(const Path& shape, double r) { return offsetArea(offsetArea(shape, -r), r); }

Path ring(double outerDiameter, double innerDiameter) { return subtractPath(disc(outerDiameter), disc(innerDiameter)); }

Path chrome()
{
    const Path gem = rounded(gemOutline(5.4, 4.3, 0.8), 0.5);
    const Path grown = offsetArea(gem, 0.75); // the gem united with its own stroke 1.5 wide
    const Path body = rounded(subtractPath(subtractPath(disc(22), seams(0.95)), grown), 0.55);
    return unitePaths(body, gem);
}

Path obsidian()
{
    Path result = disc(5);
    for (int k = 0; k < 8; ++k) result = unitePaths(result, circleAt(polar(8, k * 45), 2));
    return result;
}

Path halo()
{
    Path result = disc(4.8);
    for (int k = 0; k < 8; ++k) {
        Path arc;
        for (int i = 0; i < 13; ++i) {
            const Vec2 p = polar(9.3, k * 45 - 10.2 + i * 1.7);
            if (i == 0) arc.moveTo(p);
            else arc.lineTo(p);
        }
        result = unitePaths(result, stroked(arc, 3.4, LineCap::round, LineJoin::round));
    }
    return result;
}

Path console()
{
    const Path wheel = rounded(subtractPath(ring(22, 12.1), seams(0.7)), 0.55);
    return unitePaths(unitePaths(wheel, ring(10.4, 9.2)), disc(8.2));
}

Path dial()
{
    Path result = unitePaths(rounded(subtractPath(ring(19, 9.8), seams(0.9)), 0.5), disc(8.4));
    for (int k = 0; k < 4; ++k) {
        Path tick;
        tick.moveTo(polar(10.55, k * 90)).lineTo(polar(10.8, k * 90));
        result = unitePaths(result, stroked(tick, 1.1, LineCap::round, LineJoin::round));
    }
    return result;
}

Path solaris()
{
    Path orbits = unitePaths(ring(12.4, 10), ring(20.4, 18));
    const Vec2 gaps[3] = {polar(5.6, 55), polar(9.6, 205), polar(9.6, 318)};
    const double gapRadii[3] = {2.4, 2.7, 2.4};
    const double planets[3] = {1.5, 1.8, 1.5};
    for (int i = 0; i < 3; ++i) orbits = subtractPath(orbits, circleAt(gaps[i], gapRadii[i]));
    Path result = unitePaths(orbits, disc(5.4));
    for (int i = 0; i < 3; ++i) result = unitePaths(result, circleAt(gaps[i], planets[i]));
    return result;
}

} // namespace

Path scaledPath(const Path& path, double scale, Vec2 offset)
{
    Path result;
    result.fillRule = path.fillRule;
    const auto map = [&](Vec2 p) { return Vec2{p.x * scale + offset.x, p.y * scale + offset.y}; };
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move: result.moveTo(map(e.points[0])); break;
        case PathElement::Verb::line: result.lineTo(map(e.points[0])); break;
        case PathElement::Verb::quad: result.quadTo(map(e.points[0]), map(e.points[1])); break;
        case PathElement::Verb::cubic: result.cubicTo(map(e.points[0]), map(e.points[1]), map(e.points[2])); break;
        case PathElement::Verb::close: result.close(); break;
        }
    }
    return result;
}

Path DuziLibraryShape::path(double width, double height) const
{
    if (!drawing && !solid) return Path{};
    const double side = std::min(width, height);
    if (!(side > 0)) return Path{};
    const double scale = side / 24;
    const Vec2 offset{(width - side) / 2, (height - side) / 2};
    Path result;
    if (drawing)
        result = strokeOutline(scaledPath(*drawing, scale, offset), {weight * scale, LineCap::round, LineJoin::round, 10});
    if (solid) {
        const Path scaled = scaledPath(*solid, scale, offset); // kept: the loop reads its elements
        for (const PathElement& e : scaled.elements()) {
            switch (e.verb) {
            case PathElement::Verb::move: result.moveTo(e.points[0]); break;
            case PathElement::Verb::line: result.lineTo(e.points[0]); break;
            case PathElement::Verb::quad: result.quadTo(e.points[0], e.points[1]); break;
            case PathElement::Verb::cubic: result.cubicTo(e.points[0], e.points[1], e.points[2]); break;
            case PathElement::Verb::close: result.close(); break;
            }
        }
    }
    result.fillRule = FillRule::nonZero;
    return result;
}

DuziLibraryShape libraryShape(std::string_view name, double weight)
{
    return {DuziIconLibrary::path(name), libraryGlyph(name), weight};
}

Layer libraryIconLayer(std::string_view name, double weight, Box frame, Rgba ink)
{
    const Path outline = libraryShape(name, weight).path(frame.width, frame.height);
    if (outline.isEmpty()) return Layer{};
    GroupLayer group;
    group.transform = AffineTransform::translation(frame.x, frame.y);
    group.children.push_back(ShapeLayer{outline, Fill(ink), std::nullopt});
    return group;
}

Path gemOutline(double outer, double inner, double power)
{
    Path path;
    for (int i = 0; i < 160; ++i) {
        const double t = 2 * std::numbers::pi * i / 160;
        const double r = inner + (outer - inner) * std::pow((std::cos(4 * t) + 1) / 2, power);
        const Vec2 p{12 + r * std::sin(t), 12 - r * std::cos(t)};
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    return path.close();
}

std::optional<Path> drawDesignGlyph(std::string_view name)
{
    if (name == "duzi-chrome") return chrome();
    if (name == "duzi-obsidian") return obsidian();
    if (name == "duzi-ceramic") return subtractPath(disc(22), ring(9, 7));
    if (name == "duzi-halo") return halo();
    if (name == "duzi-console") return console();
    if (name == "duzi-dial") return dial();
    if (name == "duzi-solaris") return solaris();
    return std::nullopt;
}

std::optional<Path> libraryGlyph(std::string_view name)
{
    if (name.starts_with("lc.")) name.remove_prefix(3);
    thread_local KeptMemo<std::string, Path> kept("design glyph paths", 16, keptPathBytes<std::string>);
    const std::string key(name);
    if (const Path* found = kept.find(key)) return *found;
    auto glyph = drawDesignGlyph(name);
    if (!glyph) return std::nullopt;
    return kept.keep(key, std::move(*glyph));
}

} // namespace vorn
