#include "settings/preview/qt/DuziPreviewGlass.h"

#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "duzi/view/qt/DuziViewWidget.h"

#include <QWidget>

namespace vorn {

void DuziPreviewGlass::follow(const QImage& picture)
{
    const QRect area = ring_.geometry();
    const qint64 key = picture.isNull() ? 0 : picture.cacheKey();
    if (key == pictureKey_ && area == ringArea_) return;
    pictureKey_ = key;
    ringArea_ = area;
    DuziDesignEnvironment environment = ring_.environment();
    environment.materials.reset();
    environment.backdropOrigin = {};
    // Without the desktop picture the plate is a plain grey: the glass keeps its window-safe look.
    if (key != 0 && !area.isEmpty()) {
        const QImage behind = plate_.grab(area).toImage();
        environment.materials =
            duziPrepareBackdrop(behind, {static_cast<double>(area.width()), static_cast<double>(area.height())});
    }
    ring_.setEnvironment(std::move(environment));
    ring_.invalidate();
}

} // namespace vorn
