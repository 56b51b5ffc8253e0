#pragma once
// The kit's own small symbols, drawn as paths in a box: chevrons, the check mark, the cross, the
// arrow, the magnifier, play and speaker. Names follow the symbol names the pages pass; symbolGlyph
// draws these, else the icon theme's icon of a mapped name, else nothing (the icons subsystem takes
// this seam over with its own catalogue).

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace vorn {

enum class KitSymbol {
    chevronDown, chevronRight, checkmark, cross, arrowRight, magnifier, play, speaker, plus, minus,
    // The glass dialogs' own icons.
    info, question, warning, pencil,
    // The undo and redo buttons.
    undo, redo
};

void paintKitSymbol(QPainter& painter, KitSymbol symbol, const QRectF& box, const QColor& colour, double lineWidth);

// Draws a named symbol into the box; false when nothing could be drawn for the name.
bool symbolGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour);

// The icons subsystem fills this seam; until then unknown names try the desktop's icon theme.
using SymbolGlyphProvider = std::function<bool(QPainter&, const QString&, const QRectF&, const QColor&)>;
void setSymbolGlyphProvider(SymbolGlyphProvider provider);

} // namespace vorn
