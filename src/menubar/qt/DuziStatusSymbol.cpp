#include "menubar/qt/DuziStatusSymbol.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>
#include <numbers>

namespace vorn {

namespace {

QSvgRenderer* symbolRenderer()
{
    static const std::unique_ptr<QSvgRenderer> renderer = [] {
        auto loaded = std::make_unique<QSvgRenderer>(QStringLiteral(":/designs/VornSymbol.svg"));
        return loaded->isValid() ? std::move(loaded) : nullptr;
    }();
    return renderer.get();
}

} // namespace

QColor trayInk(bool dark)
{
    return dark ? QColor(246, 246, 246) : QColor(30, 30, 30);
}

QImage statusSymbolImage(double side, double rotation, double scale, const QColor& ink, double devicePixelRatio)
{
    const int pixels = std::max(1, static_cast<int>(std::lround(side * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (QSvgRenderer* renderer = symbolRenderer()) {
        if (rotation != 0 || scale != 1) {
            painter.translate(side / 2, side / 2);
            painter.rotate(rotation * 180 / std::numbers::pi);
            painter.scale(scale, scale);
            painter.translate(-side / 2, -side / 2);
        }
        const double inset = 0.09 * side;
        renderer->render(&painter, QRectF(inset, inset, side - 2 * inset, side - 2 * inset));
    } else {
        const double r = 0.255 * side, dot = 0.38 * r;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(side / 2, side / 2), dot, dot);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * std::numbers::pi / 4;
            painter.drawEllipse(QPointF(side / 2 + r * std::cos(angle), side / 2 + r * std::sin(angle)), dot, dot);
        }
    }
    // The picture is a template: only its coverage counts, the ink is the tray's.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, side, side), ink);
    return image;
}

} // namespace vorn
