/*
 * Reads the screens and the pointer position from Qt afresh on each call and keeps no state;
 * without an application object the answers are an empty list and no position.
 */
#include "platform/linux/QtScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vorn {

std::vector<ScreenDescription> QtScreens::screens() const
{
    std::vector<ScreenDescription> out;
    if (!qGuiApp)
        return out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        ScreenDescription description;
        description.name = screen->name().toStdString();
        description.frame = {double(geometry.x()), double(geometry.y()), double(geometry.width()),
                             double(geometry.height())};
        description.scale = screen->devicePixelRatio();
        const double rate = screen->refreshRate();
        // Rounds to whole frames, so 59.94 becomes 60. A rate that is not finite, not positive or
        // not below 100000 becomes 0, which also keeps the conversion to int in range.
        description.maximumFramesPerSecond
            = std::isfinite(rate) && rate > 0 && rate < 100000 ? int(std::lround(rate)) : 0;
        description.isMain = screen == primary;
        out.push_back(std::move(description));
    }
    return out;
}

std::optional<ScreenPoint> QtScreens::pointer() const
{
    if (!qGuiApp)
        return std::nullopt;
    const QPoint position = QCursor::pos();
    return ScreenPoint{double(position.x()), double(position.y())};
}

} // namespace vorn
