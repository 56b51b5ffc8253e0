#pragma once
// The program's symbol for the tray and the card: the "VornSymbol" picture (a resource the designs'
// images carry) filled with one ink, turned and scaled about its centre; nine dots where the picture
// does not load, which never turn.

#include <QColor>
#include <QImage>

namespace vorn {

// A square image of `side` pixels (times the device pixel ratio), transparent around the symbol.
QImage statusSymbolImage(double side, double rotation, double scale, const QColor& ink, double devicePixelRatio = 1);

// The ink of the tray for the scheme: light symbols on a dark panel, dark ones on a light panel.
QColor trayInk(bool dark);

} // namespace vorn
