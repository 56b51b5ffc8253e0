#pragma once
// Draws into an image of its own and lays the image into the box. Drawings that read the painter's
// device transform (the layer renderer, the symbol provider) then place themselves the same way
// wherever the widget is painted: in the window, or redirected, as grab() and render() do.

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <functional>

namespace vorn {

inline void paintOffscreen(QPainter& painter, const QRectF& box, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = std::max(1.0, std::hypot(world.m11(), world.m12()) * ratio);
    const int width = std::max(1, static_cast<int>(std::ceil(box.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(box.height() * scale)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.setRenderHint(QPainter::SmoothPixmapTransform);
        inner.scale(scale, scale);
        draw(inner, QRectF(0, 0, box.width(), box.height()));
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, image);
    painter.restore();
}

} // namespace vorn
