#include "kit/qt/KitPaintCache.h"

#include "kit/ContentScale.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace vorn {

void KitPaintCache::draw(QPainter& painter, const QWidget& widget, std::vector<double> key,
                         const std::function<void(QPainter&)>& paint)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    key.push_back(widget.width());
    key.push_back(widget.height());
    key.push_back(ratio);
    if (key != key_ || image_.isNull()) {
        const QSize size(static_cast<int>(std::ceil(widget.width() * ratio)), static_cast<int>(std::ceil(widget.height() * ratio)));
        if (size.isEmpty()) return;
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        // Fonts sized for the widget's screen keep their size in the picture.
        image_.setDotsPerMeterX(static_cast<int>(std::lround(widget.logicalDpiX() / 0.0254)));
        image_.setDotsPerMeterY(static_cast<int>(std::lround(widget.logicalDpiY() / 0.0254)));
        image_.fill(Qt::transparent);
        QPainter picture(&image_);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setRenderHint(QPainter::TextAntialiasing);
        picture.scale(kContentScale, kContentScale);
        paint(picture);
        picture.end();
        key_ = std::move(key);
        ++paints_;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), image_);
    painter.restore();
}

} // namespace vorn
