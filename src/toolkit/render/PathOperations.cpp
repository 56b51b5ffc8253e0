#include "toolkit/render/PathOperations.h"

#include "toolkit/render/QtPaint.h"

#include <QPainterPathStroker>

namespace vorn {

namespace {

QPainterPath windingPath(const Path& path)
{
    QPainterPath q = toQPainterPath(path);
    q.setFillRule(Qt::WindingFill);
    return q;
}

} // namespace

Path fromQPainterPath(const QPainterPath& path)
{
    Path result;
    result.fillRule = path.fillRule() == Qt::OddEvenFill ? FillRule::evenOdd : FillRule::nonZero;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            result.moveTo({e.x, e.y});
            break;
        case QPainterPath::LineToElement: result.lineTo({e.x, e.y}); break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                result.cubicTo({e.x, e.y}, {c2.x, c2.y}, {end.x, end.y});
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return result;
}

Path strokeOutline(const Path& path, const StrokeOutline& style)
{
    if (path.isEmpty() || !(style.width > 0)) return Path{};
    QPainterPathStroker stroker;
    stroker.setWidth(style.width);
    stroker.setCapStyle(style.cap == LineCap::round ? Qt::RoundCap : style.cap == LineCap::square ? Qt::SquareCap : Qt::FlatCap);
    stroker.setJoinStyle(style.join == LineJoin::round ? Qt::RoundJoin : style.join == LineJoin::bevel ? Qt::BevelJoin : Qt::MiterJoin);
    stroker.setMiterLimit(style.miterLimit);
    QPainterPath q = toQPainterPath(path);
    QPainterPath outline = stroker.createStroke(q);
    outline.setFillRule(Qt::WindingFill);
    return fromQPainterPath(outline);
}

Path unitePaths(const Path& a, const Path& b)
{
    if (a.isEmpty()) return fromQPainterPath(windingPath(b).simplified());
    if (b.isEmpty()) return fromQPainterPath(windingPath(a).simplified());
    QPainterPath result = windingPath(a).united(windingPath(b));
    result.setFillRule(Qt::WindingFill);
    return fromQPainterPath(result);
}

Path subtractPath(const Path& from, const Path& cut)
{
    if (from.isEmpty()) return Path{};
    if (cut.isEmpty()) return from;
    QPainterPath result = windingPath(from).subtracted(windingPath(cut));
    result.setFillRule(Qt::WindingFill);
    return fromQPainterPath(result);
}

} // namespace vorn
