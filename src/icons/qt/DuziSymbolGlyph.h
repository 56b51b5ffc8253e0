#pragma once
// Any symbol name drawn at a point size so that every kind lines up with the others: the program's
// marks, the Zarar Iruz mark, the design glyphs, library icons (directly or through an alias), and
// system symbols through their library stand-ins. The frame rules are plain; drawing yields layers.

#include "toolkit/layer/Layer.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <string>

class QPainter;

namespace vorn {

class DuziDesignPieces;

struct DuziSymbolGlyphFrame {
    enum class Kind { vornMark, adobeMark, zararIruz, designGlyph, libraryIcon, systemSymbol };
    Kind kind = Kind::systemSymbol;
    std::string drawn; // the library name drawn (design glyph, library icon, stand-in), else empty
    double side = 0;   // the square's side; 0 for a system symbol nothing stands in for
    double weight = 0; // library line weight in drawing units

    friend bool operator==(const DuziSymbolGlyphFrame&, const DuziSymbolGlyphFrame&) = default;
};

// `regular` is the regular font weight; every other weight draws library lines at 2.
DuziSymbolGlyphFrame symbolGlyphFrame(const std::string& name, double size, bool regular);

// The symbol centred on `centre` in `ink`. The two marks come from the designs' mark views and draw
// nothing without `designs`.
Layer symbolGlyph(const std::string& name, double size, bool regular, Vec2 centre, Rgba ink,
                  DuziDesignPieces* designs = nullptr);

// The settings kit's seam: the symbol drawn so that a library icon's square fills the box. False
// when nothing stands for the name.
bool paintSymbolGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour,
                      DuziDesignPieces* designs);

} // namespace vorn
