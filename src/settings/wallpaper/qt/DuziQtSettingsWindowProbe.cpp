/*
 * Answers the cache's questions about the settings window by asking the callback for the window
 * anew each time, so no widget pointer is kept between calls. Qt's scaled geometry is multiplied
 * by the device pixel ratio before it is handed on.
 */
#include "settings/wallpaper/qt/DuziQtSettingsWindowProbe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace vorn {

std::optional<DuziWallpaperScreen> DuziQtSettingsWindowProbe::settingsWindowScreen()
{
    QWidget* window = window_ ? window_() : nullptr;
    // A hidden window does not decide the screen; the primary one is used instead.
    QScreen* screen = window && window->isVisible() ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const QRect geometry = screen->geometry();
    const double ratio = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
    DuziWallpaperScreen out;
    const QString name = screen->name();
    if (!name.isEmpty()) out.display.output = name.toStdString();
    out.display.isPortrait = geometry.height() > geometry.width();
    // A width of 1280 at ratio 1.5 gives 1920; fractional results are rounded to the nearest
    // pixel.
    out.display.pixelWidth = static_cast<int>(std::lround(geometry.width() * ratio));
    out.display.pixelHeight = static_cast<int>(std::lround(geometry.height() * ratio));
    out.frame = {geometry.x() * ratio, geometry.y() * ratio, geometry.width() * ratio, geometry.height() * ratio};
    return out;
}

bool DuziQtSettingsWindowProbe::settingsWindowIsVisible()
{
    QWidget* window = window_ ? window_() : nullptr;
    // Qt still calls a minimised window visible, hence the separate test.
    return window && window->isVisible() && !window->isMinimized();
}

} // namespace vorn
