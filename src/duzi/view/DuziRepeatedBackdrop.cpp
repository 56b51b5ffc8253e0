#include "duzi/view/DuziRepeatedBackdrop.h"

namespace vorn {

namespace {

bool samePixels(const std::shared_ptr<const PixelBuffer>& a, const std::shared_ptr<const PixelBuffer>& b)
{
    if (a == b) return true;
    if (!a || !b) return false;
    return a->width == b->width && a->height == b->height && a->bytes == b->bytes;
}

} // namespace

bool DuziRepeatedBackdrop::samePictures(const DuziMaterialBackdrop& a, const DuziMaterialBackdrop& b)
{
    return a.size == b.size && a.flat == b.flat && samePixels(a.soft, b.soft) && samePixels(a.heavy, b.heavy) &&
           samePixels(a.clear, b.clear);
}

std::shared_ptr<const DuziMaterialBackdrop> DuziRepeatedBackdrop::keep(std::shared_ptr<const DuziMaterialBackdrop> fresh)
{
    if (!fresh) return fresh;
    if (last_ && samePictures(*fresh, *last_)) return last_;
    last_ = std::move(fresh);
    return last_;
}

} // namespace vorn
