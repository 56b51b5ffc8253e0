/*
 * Copies pixels both ways between QImage and the toolkit's tightly packed premultiplied RGBA8
 * rows, so neither result shares memory with its source.
 */
#include "toolkit/render/PixelBufferImage.h"

#include <cstring>

namespace vorn {

std::shared_ptr<const PixelBuffer> toPixelBuffer(const QImage& image)
{
    if (image.isNull() || image.width() > kLargestPixelSide || image.height() > kLargestPixelSide)
        return nullptr;
    const QImage converted = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (converted.isNull())
        return nullptr;
    auto pixels = std::make_shared<PixelBuffer>();
    pixels->width = converted.width();
    pixels->height = converted.height();
    const std::size_t row = static_cast<std::size_t>(pixels->width) * 4;
    pixels->bytes.resize(row * static_cast<std::size_t>(pixels->height));
    // Rows are copied one at a time, since a QImage may step further between scan lines than
    // `width * 4`, while the buffer has no padding.
    for (int y = 0; y < pixels->height; ++y)
        std::memcpy(pixels->bytes.data() + row * static_cast<std::size_t>(y), converted.constScanLine(y), row);
    return pixels;
}

QImage toQImage(const PixelBuffer& pixels)
{
    if (!pixels.isValid())
        return {};
    // This QImage only borrows `pixels.bytes`; the deep copy lets the result outlive the buffer.
    return QImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                  QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

} // namespace vorn
