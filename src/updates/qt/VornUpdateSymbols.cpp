/*
 * Draws a symbol by name into a box, in one colour. A name the kit can draw is finished there;
 * otherwise a few known names build a path from fractions of the box, so the shapes scale with it.
 * That one path is stroked once at the end, and a flag adds a filled dot for the symbols that have
 * one. Unknown names draw nothing.
 */
#include "updates/qt/VornUpdateSymbols.h"

#include "kit/qt/KitSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vorn {

namespace {

// Maps fractions of the box to a point, v growing downwards: (0.5, 0.5) is the centre.
QPointF at(const QRectF& box, double u, double v)
{
    return {box.left() + u * box.width(), box.top() + v * box.height()};
}

// An open circle from `from` to `to` degrees (clockwise from the top) with an arrow head at its end.
void arrowArc(QPainterPath& path, const QRectF& box, double from, double to)
{
    const QRectF ring = box.adjusted(box.width() * 0.14, box.height() * 0.14, -box.width() * 0.14, -box.height() * 0.14);
    // Qt's arcs count counter-clockwise from three o'clock.
    const double start = 90 - from;
    // Negative because clockwise is negative in Qt: 30 to 330 starts at 60 and sweeps -300,
    // leaving a 60 degree gap at the top.
    const double sweep = -(to - from);
    // Without this move, arcTo would join the arc to whatever the path already holds, such as the
    // first of two arrows.
    path.arcMoveTo(ring, start);
    path.arcTo(ring, start, sweep);
    const QPointF tip = path.currentPosition();
    const double head = box.width() * 0.22;
    // Points back along the arc from the tip; the head's two strokes open 35 degrees to either
    // side of it. For `to` = 330 the arc ends at 120, so this is 210.
    const QLineF tangent = QLineF::fromPolar(head, start + sweep - 90 + 180).translated(tip);
    const QLineF back1 = QLineF::fromPolar(head, tangent.angle() + 35).translated(tip);
    const QLineF back2 = QLineF::fromPolar(head, tangent.angle() - 35).translated(tip);
    path.moveTo(back1.p2()), path.lineTo(tip), path.lineTo(back2.p2());
}

} // namespace

void updateSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour)
{
    if (symbolGlyph(painter, name, box, colour)) return;
    QPainterPath path;
    bool filledDot = false;
    if (name == "arrow.clockwise") {
        arrowArc(path, box, 30, 330);
    } else if (name == "arrow.triangle.2.circlepath") {
        arrowArc(path, box, 20, 160);
        arrowArc(path, box, 200, 340);
    } else if (name == "questionmark") {
        path.moveTo(at(box, 0.3, 0.32));
        path.cubicTo(at(box, 0.3, 0.05), at(box, 0.72, 0.05), at(box, 0.7, 0.32));
        path.cubicTo(at(box, 0.68, 0.5), at(box, 0.5, 0.48), at(box, 0.5, 0.66));
        filledDot = true;
    } else if (name == "doc.text") {
        path.addRoundedRect(QRectF(at(box, 0.2, 0.08), at(box, 0.8, 0.92)), box.width() * 0.08, box.width() * 0.08);
        for (double v : {0.35, 0.52, 0.69}) path.moveTo(at(box, 0.33, v)), path.lineTo(at(box, 0.67, v));
    } else if (name == "exclamationmark.circle") {
        path.addEllipse(box.adjusted(1, 1, -1, -1));
        path.moveTo(at(box, 0.5, 0.26)), path.lineTo(at(box, 0.5, 0.56));
        filledDot = true;
    } else if (name == "checkmark.seal" || name == "sparkles" || name == "arrow.down.circle") {
        // The sparkles branch below replaces the path, so this circle stays only for the other
        // two.
        path.addEllipse(box.adjusted(1, 1, -1, -1));
        if (name == "checkmark.seal")
            path.moveTo(at(box, 0.3, 0.52)), path.lineTo(at(box, 0.44, 0.66)), path.lineTo(at(box, 0.7, 0.36));
        else if (name == "arrow.down.circle")
            path.moveTo(at(box, 0.5, 0.26)), path.lineTo(at(box, 0.5, 0.72)), path.moveTo(at(box, 0.32, 0.54)),
                path.lineTo(at(box, 0.5, 0.72)), path.lineTo(at(box, 0.68, 0.54));
        else
            path = QPainterPath(), path.moveTo(at(box, 0.5, 0.05)), path.quadTo(at(box, 0.5, 0.5), at(box, 0.95, 0.5)),
            path.quadTo(at(box, 0.5, 0.5), at(box, 0.5, 0.95)), path.quadTo(at(box, 0.5, 0.5), at(box, 0.05, 0.5)),
            path.quadTo(at(box, 0.5, 0.5), at(box, 0.5, 0.05));
    } else {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A ninth of the width, at least 1: a box 18 wide gets a pen of 2.
    painter.setPen(QPen(colour, std::max(1.0, box.width() / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The open strokes would otherwise be filled with the caller's brush.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (filledDot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const double r = box.width() * 0.07;
        painter.drawEllipse(at(box, 0.5, name == "questionmark" ? 0.86 : 0.74), r, r);
    }
    painter.restore();
}

} // namespace vorn
