/*
 * Draws the SVG resource with Qt into a temporary picture, then keeps just its opacity in a plain
 * pixel buffer that the registered loader returns.
 */
#include "duzi/designs/qt/DuziMarkImageLoader.h"

#include "duzi/designs/pieces/DuziMarkGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstring>

namespace vorn {

std::shared_ptr<const PixelBuffer> renderVornMarkMask(int side)
{
    if (side < 1 || side > 2048) return nullptr;
    QSvgRenderer renderer(QStringLiteral(":/designs/VornSymbol.svg"));
    if (!renderer.isValid()) return nullptr;
    // This format fixes the bytes as R, G, B, A in memory on every platform, so the copy below
    // finds alpha at offset 3.
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage starts with undefined pixels, which would show wherever the artwork draws
    // nothing.
    image.fill(Qt::transparent);
    {
        // The scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    auto mask = std::make_shared<PixelBuffer>();
    mask->width = side;
    mask->height = side;
    mask->bytes.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (int row = 0; row < side; ++row) {
        const uchar* line = image.constScanLine(row);
        std::uint8_t* out = mask->bytes.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(side) * 4;
        // Only the opacity matters: white at the artwork's coverage, premultiplied.
        for (int column = 0; column < side; ++column) {
            // An edge pixel with alpha 128 becomes 128, 128, 128, 128, whatever its colour.
            const std::uint8_t alpha = line[column * 4 + 3];
            out[column * 4 + 0] = out[column * 4 + 1] = out[column * 4 + 2] = out[column * 4 + 3] = alpha;
        }
    }
    return mask;
}

void installVornMarkImage()
{
    setVornMarkImageLoader([] { return renderVornMarkMask(256); });
}

} // namespace vorn
