#include "program/GlyphIconsWiring.h"

#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/qt/DuziQtIconSource.h"

#include <QCoreApplication>

namespace vorn {

void installGlyphIcons()
{
    DuziIconCaches& caches = DuziIconCaches::shared();
    caches.setSource(std::make_shared<DuziQtIconSource>());
    caches.setMarkFolder(DuziIconCaches::defaultMarkFolder());
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { DuziIconCaches::shared().emptyAtQuit(); });
}

} // namespace vorn
