/*
 * Turns the toolkit's colours, transforms, paths, fills, strokes and blend modes into Qt's
 * painting types, keeping no state between calls. A stroke's paint goes through the fill
 * conversion, which picks a solid, linear, radial or conical brush. Gradient stops are first held
 * to 0…1, then stable-sorted, and last nudged apart where they meet; the order matters, as the
 * nudge compares neighbours alone.
 */
#include "toolkit/render/QtPaint.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// A number that isn't finite gives 0: std::clamp would let NaN through, and a NaN location would
// break the ordering the stable sorts rely on.
double unit(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// Qt keeps one stop per location, so a hard edge (two stops at one place) gets a hair of width.
void separateEqualLocations(QGradientStops& stops)
{
    // Each stop is compared with its already moved neighbour, so a run of equals fans out: 0.5,
    // 0.5, 0.5 becomes 0.5, 0.50001, 0.50002. The stops must be in rising order by now.
    for (qsizetype i = 1; i < stops.size(); ++i)
        if (stops[i].first <= stops[i - 1].first)
            stops[i].first = std::min(1.0, stops[i - 1].first + 1e-5);
}

QGradientStops toQStops(std::vector<GradientStop> stops)
{
    // Qt wants stops sorted within 0...1; equal locations make a hard edge.
    for (GradientStop& stop : stops)
        stop.location = unit(stop.location);
    // Stable, so that of two stops at one location the one listed first stays on the near side of
    // the hard edge.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    QGradientStops result;
    result.reserve(static_cast<qsizetype>(stops.size()) + 1);
    for (const GradientStop& stop : stops)
        result.append({stop.location, toQColor(stop.colour)});
    // Without stops QGradient falls back to its own black-to-white ramp, so an empty list gets a
    // clear stop instead.
    if (result.isEmpty())
        result.append({0.0, QColor(Qt::transparent)});
    separateEqualLocations(result);
    return result;
}

QBrush angular(const AngularGradient& gradient)
{
    constexpr double turn = 2 * std::numbers::pi;
    std::vector<GradientStop> stops = gradient.stops;
    double start = gradient.startAngle;
    double span = gradient.endAngle - gradient.startAngle;
    if (!std::isfinite(span) || !std::isfinite(start))
        span = turn, start = 0;
    if (span < 0) {
        // Running the other way round: the same picture as the mirrored stops running forwards.
        start += span;
        // `start` now holds the old end, which is why it had to move before this sign flip: 90° to
        // 0° becomes 0° to 90°, and a stop at 0.2 goes to 0.8.
        span = -span;
        for (GradientStop& stop : stops)
            stop.location = 1 - stop.location;
    }
    // More than one turn counts as exactly one, with the stops spread over it.
    span = std::min(span, turn);
    for (GradientStop& stop : stops)
        stop.location = unit(stop.location);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    if (stops.empty())
        return QBrush(Qt::transparent);

    // Share of a full clockwise turn from the start angle.
    std::vector<GradientStop> turnStops;
    turnStops.reserve(stops.size() + 5); // the gap's four and the first at 0
    // A half turn gives 0.5 here, so a stop at 0.4 of the span lies at 0.2 of the full circle.
    const double used = span / turn;
    for (const GradientStop& stop : stops)
        turnStops.push_back({stop.location * used, stop.colour});
    if (used < 1) {
        // The gap: the last colour up to its middle, the first colour after it.
        const double middle = used + (1 - used) / 2;
        // With `used` at 0.5, the last colour holds from 0.5 to 0.75 and the first from 0.75 to 1,
        // where it meets the start angle again.
        turnStops.push_back({used, stops.back().colour});
        turnStops.push_back({middle, stops.back().colour});
        turnStops.push_back({middle, stops.front().colour});
        turnStops.push_back({1, stops.front().colour});
    } else {
        turnStops.push_back({1, stops.back().colour});
    }
    // When the first stop lies past the start angle, its colour is carried back to 0.
    if (turnStops.front().location > 0)
        turnStops.insert(turnStops.begin(), {0, stops.front().colour});

    // Qt's conical gradient turns counter-clockwise on screen from its angle (degrees, 0 = +x):
    // a clockwise share r lies at Qt position 1 − r, with the start angle negated.
    QGradientStops qtStops;
    qtStops.reserve(static_cast<qsizetype>(turnStops.size()));
    // Walking backwards keeps the positions rising after the flip, as separateEqualLocations
    // needs: shares 0, 0.2, 1 come out as 0, 0.8, 1.
    for (auto it = turnStops.rbegin(); it != turnStops.rend(); ++it)
        qtStops.append({1 - it->location, toQColor(it->colour)});
    separateEqualLocations(qtStops);
    QConicalGradient conical(gradient.centre.x, gradient.centre.y, -start * 180 / std::numbers::pi);
    conical.setStops(qtStops);
    return QBrush(conical);
}

} // namespace

QColor toQColor(const Rgba& colour)
{
    return QColor::fromRgbF(float(unit(colour.red)), float(unit(colour.green)), float(unit(colour.blue)),
                            float(unit(colour.alpha)));
}

QTransform toQTransform(const AffineTransform& t)
{
    // Qt reads these as x' = a·x + c·y + tx and y' = b·x + d·y + ty, so swapping `b` and `c` would
    // turn rotations the other way.
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

QPainterPath toQPainterPath(const Path& path)
{
    QPainterPath result;
    // A new QPainterPath fills odd-even, so the non-zero rule has to be set explicitly too.
    result.setFillRule(path.fillRule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const PathElement& e : path.elements()) {
        const Vec2* p = e.points;
        switch (e.verb) {
        case PathElement::Verb::move: result.moveTo(p[0].x, p[0].y); break;
        case PathElement::Verb::line: result.lineTo(p[0].x, p[0].y); break;
        case PathElement::Verb::quad: result.quadTo(p[0].x, p[0].y, p[1].x, p[1].y); break;
        case PathElement::Verb::cubic: result.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case PathElement::Verb::close: result.closeSubpath(); break;
        }
    }
    return result;
}

QBrush toQBrush(const Fill& fill)
{
    if (const auto* colour = std::get_if<Rgba>(&fill))
        return QBrush(toQColor(*colour));
    if (const auto* linear = std::get_if<LinearGradient>(&fill)) {
        QLinearGradient gradient(linear->start.x, linear->start.y, linear->end.x, linear->end.y);
        gradient.setStops(toQStops(linear->stops));
        return QBrush(gradient);
    }
    if (const auto* radial = std::get_if<RadialGradient>(&fill)) {
        const QPointF centre(radial->centre.x, radial->centre.y);
        // The start radius becomes that of the focal circle, from which the stops run out to the
        // end radius. It can't exceed the end radius: 30 and 20 give 20 and 20. The inner max
        // keeps clamp's upper bound from dropping below 0, which would be undefined behaviour.
        QRadialGradient gradient(centre, std::max(radial->endRadius, 0.0), centre,
                                 std::clamp(radial->startRadius, 0.0, std::max(radial->endRadius, 0.0)));
        gradient.setStops(toQStops(radial->stops));
        return QBrush(gradient);
    }
    // Reached by elimination; std::get throws if the variant holds anything else.
    return angular(std::get<AngularGradient>(fill));
}

QPen toQPen(const Stroke& stroke)
{
    QPen pen(toQBrush(stroke.paint), std::max(stroke.width, 0.0));
    switch (stroke.cap) {
    case LineCap::butt: pen.setCapStyle(Qt::FlatCap); break;
    case LineCap::round: pen.setCapStyle(Qt::RoundCap); break;
    case LineCap::square: pen.setCapStyle(Qt::SquareCap); break;
    }
    switch (stroke.join) {
    case LineJoin::miter: pen.setJoinStyle(Qt::MiterJoin); break;
    case LineJoin::round: pen.setJoinStyle(Qt::RoundJoin); break;
    case LineJoin::bevel: pen.setJoinStyle(Qt::BevelJoin); break;
    }
    pen.setMiterLimit(stroke.miterLimit);
    // The width divides every length below, so a stroke of zero width skips its dashes.
    if (!stroke.dash.empty() && stroke.width > 0) {
        // Qt measures dashes in pen widths.
        QList<qreal> pattern;
        bool positive = false;
        // At width 2, a dash list of 6 with phase 3 becomes 3, is doubled to 3, 3, and gets offset
        // 1.5.
        for (double length : stroke.dash) {
            pattern.append(std::max(length, 0.0) / stroke.width);
            positive = positive || length > 0;
        }
        if (pattern.size() % 2 == 1)
            pattern.append(pattern); // an odd list repeats, as in the framework
        // Setting a pattern is what turns the pen from solid to dashed, so a list with no length
        // above 0 leaves a solid line.
        if (positive) {
            pen.setDashPattern(pattern);
            pen.setDashOffset(stroke.dashPhase / stroke.width);
        }
    }
    return pen;
}

QPainter::CompositionMode toCompositionMode(BlendMode mode)
{
    switch (mode) {
    case BlendMode::normal: return QPainter::CompositionMode_SourceOver;
    case BlendMode::multiply: return QPainter::CompositionMode_Multiply;
    case BlendMode::screen: return QPainter::CompositionMode_Screen;
    case BlendMode::overlay: return QPainter::CompositionMode_Overlay;
    case BlendMode::darken: return QPainter::CompositionMode_Darken;
    case BlendMode::lighten: return QPainter::CompositionMode_Lighten;
    case BlendMode::colorDodge: return QPainter::CompositionMode_ColorDodge;
    case BlendMode::colorBurn: return QPainter::CompositionMode_ColorBurn;
    case BlendMode::softLight: return QPainter::CompositionMode_SoftLight;
    case BlendMode::hardLight: return QPainter::CompositionMode_HardLight;
    case BlendMode::difference: return QPainter::CompositionMode_Difference;
    case BlendMode::exclusion: return QPainter::CompositionMode_Exclusion;
    case BlendMode::plusLighter: return QPainter::CompositionMode_Plus;
    case BlendMode::destinationOver: return QPainter::CompositionMode_DestinationOver;
    case BlendMode::destinationOut: return QPainter::CompositionMode_DestinationOut;
    case BlendMode::destinationIn: return QPainter::CompositionMode_DestinationIn;
    case BlendMode::sourceAtop: return QPainter::CompositionMode_SourceAtop;
    }
    // Only a value outside the enumerators above gets here, and it paints as normal.
    return QPainter::CompositionMode_SourceOver;
}

} // namespace vorn
