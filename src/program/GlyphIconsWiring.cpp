#include "program/GlyphIconsWiring.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/qt/DuziQtIconSource.h"
#include "icons/qt/DuziLibraryIconPieces.h"
#include "icons/qt/DuziSymbolGlyph.h"
#include "kit/qt/KitSymbols.h"

#include <QCoreApplication>

namespace vorn {

void installGlyphIcons()
{
    DuziIconCaches& caches = DuziIconCaches::shared();
    caches.setSource(std::make_shared<DuziQtIconSource>());
    caches.setPieces(std::make_shared<DuziLibraryIconPieces>());
    caches.setMarkFolder(DuziIconCaches::defaultMarkFolder());
    // The program's marks in the settings window come from the designs' mark views.
    static DuziDesignKit marks;
    setSymbolGlyphProvider([](QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
        return paintSymbolGlyph(painter, name, box, colour, &marks);
    });
    // Once per application, however many programs are built in it.
    static QCoreApplication* connected = nullptr;
    if (auto* app = QCoreApplication::instance(); app && app != connected) {
        connected = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { DuziIconCaches::shared().emptyAtQuit(); });
    }
}

} // namespace vorn
