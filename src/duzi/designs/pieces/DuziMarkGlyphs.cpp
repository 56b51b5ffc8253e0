#include "duzi/designs/pieces/DuziMarkGlyphs.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace vorn {

namespace {

struct MarkImage {
    std::mutex mutex;
    DuziMarkImageLoader loader;
    std::once_flag once;
    std::shared_ptr<const PixelBuffer> image;
};

MarkImage& markImage()
{
    static MarkImage shared;
    return shared;
}

bool usable(Vec2 size) { return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0; }

} // namespace

void setVornMarkImageLoader(DuziMarkImageLoader loader)
{
    MarkImage& mark = markImage();
    const std::lock_guard lock(mark.mutex);
    mark.loader = std::move(loader);
}

std::shared_ptr<const PixelBuffer> vornMarkImage()
{
    MarkImage& mark = markImage();
    std::call_once(mark.once, [&] {
        DuziMarkImageLoader loader;
        {
            const std::lock_guard lock(mark.mutex);
            loader = mark.loader;
        }
        if (!loader) return;
        auto image = loader();
        if (image && image->isValid()) mark.image = std::move(image);
    });
    return mark.image;
}

Layer duziVornMarkDots(Vec2 size, Rgba colour)
{
    if (!usable(size)) return Layer{};
    const double s = std::min(size.x, size.y);
    const double e = 0.255 * s;
    const double radius = 0.38 * e;
    const Vec2 centre{size.x / 2, size.y / 2};
    Path dots;
    dots.addCircle(centre, radius);
    for (int k = 0; k < 8; ++k) {
        const double angle = (k * 45.0 - 90.0) * std::numbers::pi / 180;
        dots.addCircle({centre.x + e * std::cos(angle), centre.y + e * std::sin(angle)}, radius);
    }
    return ShapeLayer{std::move(dots), Fill(colour), std::nullopt};
}

Layer duziVornMarkLayer(Vec2 size, Rgba colour, const std::shared_ptr<const PixelBuffer>& image)
{
    if (!usable(size)) return Layer{};
    if (!image || !image->isValid()) return duziVornMarkDots(size, colour);
    const double scale = std::min(size.x / image->width, size.y / image->height);
    const Box frame = Box::centred({size.x / 2, size.y / 2}, image->width * scale, image->height * scale);
    // A template image: its opacity shapes a fill of the foreground colour.
    GroupLayer tinted;
    tinted.mask = std::make_shared<const Layer>(ImageLayer{image, kVornMarkImageContentId, frame, true});
    tinted.children.push_back(ShapeLayer{Path::rect(frame), Fill(colour), std::nullopt});
    return tinted;
}

} // namespace vorn
