#include "toolkit/render/ScratchImages.h"

#include <cstring>

namespace vorn {

QImage ScratchImages::take(QSize size)
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->size() == size) {
            QImage image = std::move(*it);
            kept_.erase(it);
            bytes_ -= static_cast<std::size_t>(image.sizeInBytes());
            // Cleared by hand: QImage::fill hands larger images to Qt's thread pool, and waking it
            // costs more than clearing a few hundred kilobytes on this thread.
            std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
            return image;
        }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
    return image;
}

void ScratchImages::give(QImage image)
{
    // Only an image nothing else holds: drawing into a shared one would copy it first.
    if (image.isNull() || !image.isDetached() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const auto size = static_cast<std::size_t>(image.sizeInBytes());
    if (size > byteLimit_)
        return;
    image.setDevicePixelRatio(1);
    kept_.push_front(std::move(image));
    bytes_ += size;
    while (bytes_ > byteLimit_) {
        bytes_ -= static_cast<std::size_t>(kept_.back().sizeInBytes());
        kept_.pop_back();
    }
}

void ScratchImages::clear()
{
    kept_.clear();
    bytes_ = 0;
}

} // namespace vorn
