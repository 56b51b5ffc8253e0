/*
 * Paints the rounded plate and the desktop picture on it. The picture arrives from the cache, once
 * at construction and then through a subscription; take wraps it for Qt and asks for a repaint,
 * and paintEvent draws from that wrapped picture alone.
 */
#include "settings/wallpaper/qt/DuziDesktopBackdrop.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorn {

DuziDesktopBackdrop::DuziDesktopBackdrop(DuziWallpaperCache& cache, bool isDark, QWidget* parent)
    : QWidget(parent), cache_(cache), isDark_(isDark)
{
    // The corners outside the rounded plate are left unpainted, so Qt must not assume that every
    // pixel gets covered.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    take(cache_.image().value());
    imageWatch_ = cache_.image().subscribe([this](const DuziWallpaperImage& image) { take(image); });
}

void DuziDesktopBackdrop::take(const DuziWallpaperImage& image)
{
    // The buffer must hold every row before Qt is given a pointer to it: 900 × 600 needs 2,160,000
    // bytes. The product is formed in size_t so that it cannot overflow int.
    if (image && image->width > 0 && image->height > 0 &&
        image->rgba.size() >= static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        // The image keeps its pixels alive as long as the picture refers to them.
        auto* keep = new DuziWallpaperImage(image);
        // QImage does not copy this buffer; it calls the cleanup function once its last copy is
        // gone, which releases the held image.
        picture_ = QImage(
            image->rgba.data(), image->width, image->height, image->width * 4, QImage::Format_RGBA8888,
            [](void* held) { delete static_cast<DuziWallpaperImage*>(held); }, keep);
    } else {
        picture_ = QImage();
    }
    update();
}

void DuziDesktopBackdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    cache_.start();
}

void DuziDesktopBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF plate = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(plate, kCornerRadius, kCornerRadius);
    // Rounds to grey 15 in the dark styling (15.3) and 219 in the light one (219.3).
    const int level = static_cast<int>(std::lround((isDark_ ? 0.06 : 0.86) * 255));
    painter.fillPath(rounded, QColor(level, level, level));
    if (picture_.isNull() || plate.isEmpty()) return;
    // The clip rounds the corners of both the picture and the tint drawn last.
    painter.setClipPath(rounded);
    // Fill the plate with the picture's aspect kept: the larger of the two scales.
    const double scale = std::max(plate.width() / picture_.width(), plate.height() / picture_.height());
    // A 900 × 600 picture on a 300 × 300 plate has scales 1/3 and 0.5; 0.5 gives 450 × 300, so 75
    // are cut off at each side.
    const QSizeF drawn(picture_.width() * scale, picture_.height() * scale);
    const QRectF target(plate.center().x() - drawn.width() / 2, plate.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter.drawImage(target, picture_);
    painter.fillRect(plate, isDark_ ? QColor(0, 0, 0, static_cast<int>(std::lround(0.28 * 255)))
                                    : QColor(255, 255, 255, static_cast<int>(std::lround(0.12 * 255))));
}

} // namespace vorn
