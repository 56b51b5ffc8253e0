#include "toolkit/render/ScratchImages.h"

#include "toolkit/render/ClearImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vorn {

QImage ScratchImages::take(QSize size)
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->image.size() == size) {
            QImage image = std::move(it->image);
            const RasterCompositor::Rows drawn = std::move(it->drawn);
            kept_.erase(it);
            bytes_ -= static_cast<std::size_t>(image.sizeInBytes());
            // Cleared by hand: QImage::fill hands larger images to Qt's thread pool, and waking it
            // costs more than clearing a few hundred kilobytes on this thread. A kept picture that was
            // mostly clear (a light's band, a rim) needs only its drawn stretches cleared.
            const auto height = static_cast<std::size_t>(image.height());
            if (drawn.first.size() != height || drawn.last.size() != height) {
                std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
                return image;
            }
            // Rows found from the image's bits once: Qt's scanLine asks whether the image is shared on
            // every call, and an offscreen group's picture has a few hundred rows a frame.
            const int width = image.width();
            uchar* const bits = image.bits();
            const qsizetype stride = image.bytesPerLine();
            for (int y = 0; y < image.height(); ++y) {
                const int from = std::max(drawn.first[static_cast<std::size_t>(y)], 0);
                const int to = std::min(drawn.last[static_cast<std::size_t>(y)], width - 1);
                if (from <= to)
                    std::memset(reinterpret_cast<std::uint32_t*>(bits + y * stride) + from, 0,
                                static_cast<std::size_t>(to - from + 1) * 4);
            }
            return image;
        }
    return clearImage(size);
}

void ScratchImages::give(QImage image, RasterCompositor::Rows drawn)
{
    // Only an image nothing else holds: drawing into a shared one would copy it first.
    if (image.isNull() || !image.isDetached() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const auto size = static_cast<std::size_t>(image.sizeInBytes());
    if (size > byteLimit_)
        return;
    image.setDevicePixelRatio(1);
    kept_.push_front(Kept{std::move(image), std::move(drawn)});
    bytes_ += size;
    while (bytes_ > byteLimit_) {
        bytes_ -= static_cast<std::size_t>(kept_.back().image.sizeInBytes());
        kept_.pop_back();
    }
}

void ScratchImages::give(QImage image, const QRect& drawn)
{
    const QRect part = drawn.intersected(image.rect());
    const auto height = static_cast<std::size_t>(std::max(image.height(), 0));
    // Rows outside the rectangle are clear: first past last.
    RasterCompositor::Rows rows{std::vector<int>(height, 0), std::vector<int>(height, -1)};
    for (int y = part.top(); y <= part.bottom() && !part.isEmpty(); ++y) {
        rows.first[static_cast<std::size_t>(y)] = part.left();
        rows.last[static_cast<std::size_t>(y)] = part.right();
    }
    give(std::move(image), std::move(rows));
}

void ScratchImages::clear()
{
    kept_.clear();
    bytes_ = 0;
}

} // namespace vorn
