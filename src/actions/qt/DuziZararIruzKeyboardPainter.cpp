#include "actions/qt/DuziZararIruzKeyboardPainter.h"

#include "actions/lock/DuziLockCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

QColor grey(const DuziGrey& g)
{
    return QColor::fromRgbF(g.level, g.level, g.level, g.alpha);
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

void paintLockGlyph(QPainter& painter, const DuziLockRect& box, double open, const QColor& colour)
{
    const auto glyph = DuziLockGlyphGeometry::fitting(box.width, box.height, open);
    const double u = glyph.unit;
    painter.save();
    painter.translate(box.x + glyph.squareX, box.y + glyph.squareY);

    QPainterPath shackle;
    shackle.moveTo(4.6 * u, 8 * u);
    shackle.lineTo(4.6 * u, 5.2 * u);
    shackle.arcTo(QRectF(4.6 * u, 1.8 * u, 6.8 * u, 6.8 * u), 180, -180);
    shackle.lineTo(11.4 * u, 8 * u);
    painter.save();
    painter.translate(0, -glyph.shackleLift);
    painter.translate(glyph.pivotX, glyph.pivotY);
    painter.rotate(glyph.shackleAngleDegrees);
    painter.translate(-glyph.pivotX, -glyph.pivotY);
    QPen pen(colour, glyph.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shackle);
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const auto& b = glyph.body;
    painter.drawPath(rounded(QRectF(b.x, b.y, b.width, b.height), glyph.bodyCorner));
    painter.restore();
}

void paintZararIruzKeyboard(QPainter& painter, QPointF origin, const DuziKeyboardPicture& picture, double lockOpen,
                            bool dark)
{
    const auto colours = DuziLockCardColours::forScheme(dark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    for (const DuziPictureKey& key : picture.keys()) {
        const QRectF cell(key.cell.x, key.cell.y, key.cell.width, key.cell.height);
        if (key.isLock) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(grey(colours.lockKeyFill));
            painter.drawPath(rounded(cell, DuziKeyboardPicture::kCorner));
            const DuziLockRect glyphBox{cell.center().x() - 6.5, cell.center().y() - 6.5, 13, 13};
            paintLockGlyph(painter, glyphBox, lockOpen, grey(colours.padlock));
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey(colours.keyBase));
        painter.drawPath(rounded(cell.translated(0, DuziKeyboardPicture::kBaseDrop), DuziKeyboardPicture::kCorner));
        QLinearGradient face(cell.topLeft(), cell.bottomLeft());
        face.setColorAt(0, grey(colours.keyFaceTop));
        face.setColorAt(1, grey(colours.keyFaceBottom));
        painter.setBrush(face);
        painter.drawPath(rounded(cell, DuziKeyboardPicture::kCorner));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(grey(colours.keyBorder), 0.75));
        const QRectF inset = cell.adjusted(0.375, 0.375, -0.375, -0.375);
        painter.drawPath(rounded(inset, DuziKeyboardPicture::kCorner - 0.375));
    }
    painter.restore();
}

} // namespace vorn
