#include "kit/qt/KitSymbols.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace vorn {

namespace {

SymbolGlyphProvider& provider()
{
    static SymbolGlyphProvider shared;
    return shared;
}

QPointF at(const QRectF& box, double x, double y)
{
    return {box.x() + x * box.width(), box.y() + y * box.height()};
}

} // namespace

void paintKitSymbol(QPainter& painter, KitSymbol symbol, const QRectF& box, const QColor& colour, double lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (symbol) {
    case KitSymbol::chevronDown:
        path.moveTo(at(box, 0.2, 0.35)), path.lineTo(at(box, 0.5, 0.65)), path.lineTo(at(box, 0.8, 0.35));
        break;
    case KitSymbol::chevronRight:
        path.moveTo(at(box, 0.38, 0.2)), path.lineTo(at(box, 0.68, 0.5)), path.lineTo(at(box, 0.38, 0.8));
        break;
    case KitSymbol::checkmark:
        path.moveTo(at(box, 0.18, 0.52)), path.lineTo(at(box, 0.42, 0.76)), path.lineTo(at(box, 0.84, 0.26));
        break;
    case KitSymbol::cross:
        path.moveTo(at(box, 0.25, 0.25)), path.lineTo(at(box, 0.75, 0.75));
        path.moveTo(at(box, 0.75, 0.25)), path.lineTo(at(box, 0.25, 0.75));
        break;
    case KitSymbol::arrowRight:
        path.moveTo(at(box, 0.15, 0.5)), path.lineTo(at(box, 0.85, 0.5));
        path.moveTo(at(box, 0.55, 0.2)), path.lineTo(at(box, 0.85, 0.5)), path.lineTo(at(box, 0.55, 0.8));
        break;
    case KitSymbol::magnifier:
        path.addEllipse(QRectF(at(box, 0.15, 0.15), at(box, 0.68, 0.68)));
        path.moveTo(at(box, 0.62, 0.62)), path.lineTo(at(box, 0.85, 0.85));
        break;
    case KitSymbol::play: {
        QPainterPath triangle;
        triangle.moveTo(at(box, 0.28, 0.18)), triangle.lineTo(at(box, 0.82, 0.5)), triangle.lineTo(at(box, 0.28, 0.82));
        triangle.closeSubpath();
        painter.fillPath(triangle, colour);
        break;
    }
    case KitSymbol::speaker: {
        QPainterPath body;
        body.moveTo(at(box, 0.12, 0.38)), body.lineTo(at(box, 0.3, 0.38)), body.lineTo(at(box, 0.52, 0.18));
        body.lineTo(at(box, 0.52, 0.82)), body.lineTo(at(box, 0.3, 0.62)), body.lineTo(at(box, 0.12, 0.62));
        body.closeSubpath();
        painter.fillPath(body, colour);
        path.arcMoveTo(QRectF(at(box, 0.45, 0.3), at(box, 0.75, 0.7)), -50);
        path.arcTo(QRectF(at(box, 0.45, 0.3), at(box, 0.75, 0.7)), -50, 100);
        path.arcMoveTo(QRectF(at(box, 0.45, 0.15), at(box, 0.92, 0.85)), -50);
        path.arcTo(QRectF(at(box, 0.45, 0.15), at(box, 0.92, 0.85)), -50, 100);
        break;
    }
    case KitSymbol::plus:
        path.moveTo(at(box, 0.5, 0.2)), path.lineTo(at(box, 0.5, 0.8));
        path.moveTo(at(box, 0.2, 0.5)), path.lineTo(at(box, 0.8, 0.5));
        break;
    case KitSymbol::minus: path.moveTo(at(box, 0.2, 0.5)), path.lineTo(at(box, 0.8, 0.5)); break;
    case KitSymbol::info:
    case KitSymbol::question: {
        path.addEllipse(QRectF(at(box, 0.06, 0.06), at(box, 0.94, 0.94)));
        if (symbol == KitSymbol::info) {
            path.moveTo(at(box, 0.5, 0.46)), path.lineTo(at(box, 0.5, 0.72));
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(at(box, 0.44, 0.25), at(box, 0.56, 0.37)));
            painter.setBrush(Qt::NoBrush);
        } else {
            path.moveTo(at(box, 0.36, 0.38));
            path.cubicTo(at(box, 0.36, 0.2), at(box, 0.66, 0.2), at(box, 0.64, 0.4));
            path.cubicTo(at(box, 0.62, 0.5), at(box, 0.5, 0.5), at(box, 0.5, 0.6));
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(at(box, 0.45, 0.7), at(box, 0.55, 0.8)));
            painter.setBrush(Qt::NoBrush);
        }
        break;
    }
    case KitSymbol::warning:
        path.moveTo(at(box, 0.5, 0.08)), path.lineTo(at(box, 0.94, 0.88)), path.lineTo(at(box, 0.06, 0.88));
        path.closeSubpath();
        path.moveTo(at(box, 0.5, 0.36)), path.lineTo(at(box, 0.5, 0.6));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(at(box, 0.45, 0.68), at(box, 0.55, 0.78)));
        painter.setBrush(Qt::NoBrush);
        break;
    case KitSymbol::pencil:
        path.moveTo(at(box, 0.14, 0.86)), path.lineTo(at(box, 0.2, 0.64)), path.lineTo(at(box, 0.66, 0.18));
        path.lineTo(at(box, 0.82, 0.34)), path.lineTo(at(box, 0.36, 0.8)), path.closeSubpath();
        break;
    case KitSymbol::undo:
    case KitSymbol::redo: {
        // A U-turn: a hook that comes back on itself, its head at the start.
        const bool back = symbol == KitSymbol::undo;
        auto x = [back](double u) { return back ? u : 1 - u; };
        path.moveTo(at(box, x(0.2), 0.32)), path.lineTo(at(box, x(0.62), 0.32));
        path.cubicTo(at(box, x(0.92), 0.32), at(box, x(0.92), 0.82), at(box, x(0.62), 0.82));
        path.lineTo(at(box, x(0.4), 0.82));
        path.moveTo(at(box, x(0.38), 0.12)), path.lineTo(at(box, x(0.18), 0.32)), path.lineTo(at(box, x(0.38), 0.52));
        break;
    }
    }
    painter.drawPath(path);
    painter.restore();
}

bool symbolGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour)
{
    static const std::map<QString, KitSymbol> own = {
        {"chevron.down", KitSymbol::chevronDown}, {"chevron.right", KitSymbol::chevronRight},
        {"checkmark", KitSymbol::checkmark},      {"xmark", KitSymbol::cross},
        {"arrow.right", KitSymbol::arrowRight},   {"magnifyingglass", KitSymbol::magnifier},
        {"play.fill", KitSymbol::play},           {"speaker.wave.2.fill", KitSymbol::speaker},
        {"plus", KitSymbol::plus},                {"minus", KitSymbol::minus},
        {"info.circle", KitSymbol::info},         {"questionmark.circle", KitSymbol::question},
        {"exclamationmark.triangle", KitSymbol::warning}, {"pencil", KitSymbol::pencil},
        {"arrow.uturn.backward", KitSymbol::undo}, {"arrow.uturn.forward", KitSymbol::redo},
    };
    if (const auto found = own.find(name); found != own.end()) {
        paintKitSymbol(painter, found->second, box, colour, std::max(1.0, box.width() / 9));
        return true;
    }
    if (provider() && provider()(painter, name, box, colour)) return true;
    // A few common names map to the desktop's icon theme.
    static const std::map<QString, QString> themed = {
        {"pencil", "document-edit"}, {"trash", "edit-delete"}, {"info.circle", "dialog-information"},
        {"questionmark.circle", "dialog-question"}, {"exclamationmark.triangle", "dialog-warning"},
        {"folder", "folder"}, {"gearshape", "preferences-system"}, {"doc", "text-x-generic"},
    };
    const auto mapped = themed.find(name);
    if (mapped == themed.end()) return false;
    const QIcon icon = QIcon::fromTheme(mapped->second);
    if (icon.isNull()) return false;
    icon.paint(&painter, box.toAlignedRect());
    return true;
}

void setSymbolGlyphProvider(SymbolGlyphProvider next)
{
    provider() = std::move(next);
}

} // namespace vorn
