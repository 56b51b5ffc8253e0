#pragma once
// Images the renderer draws into for one frame only (offscreen groups, coverage of clips and masks,
// shadows), kept between frames so that a warm frame allocates none: a fresh image of a few hundred
// kilobytes costs page faults on every first touch, which show in every frame that makes one.
// A few images of each size are kept, the least recently given back going first beyond the limit.

#include "toolkit/render/RasterCompositor.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <list>

namespace vorn {

class ScratchImages {
public:
    explicit ScratchImages(std::size_t byteLimit = std::size_t(48) << 20) : byteLimit_(byteLimit) {}

    // A premultiplied ARGB image of `size`, all clear, whose pixels nothing else shares.
    QImage take(QSize size);
    // Keeps `image` for a later take of its size, if nothing else holds its pixels. `drawn`, when it has
    // a row for each of the image's, holds every non-zero pixel of each row (nonZeroRows or wider): only
    // those stretches are cleared when it is taken again.
    void give(QImage image, RasterCompositor::Rows drawn = {});
    // The same where every non-zero pixel lies inside `drawn`: only that rectangle is cleared again. What
    // drew the image knows where it drew, which spares reading the image to find out.
    void give(QImage image, const QRect& drawn);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return kept_.size(); }

private:
    struct Kept {
        QImage image;
        RasterCompositor::Rows drawn; // none: the whole image is cleared
    };
    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::list<Kept> kept_; // most recently given back first
};

} // namespace vorn
