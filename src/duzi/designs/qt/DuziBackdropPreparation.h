#pragma once
// Turns the picture captured behind a ring into the images its glass materials draw: reduced to a
// quarter of its pixels per axis, a soft blur (σ 20 points, saturation × 1.2) and a heavy one (σ 30
// points, saturation × 1.4, kept at an eighth: so wide a blur holds no finer detail); at half size a
// lightly blurred image (σ 6 points) for the bent rim of liquid glass. The blurs are wide enough that text and
// shapes behind glass lose their edges (glass is meant to keep them from competing with the ring's
// icons), not merely soften. Done once per capture,
// when the ring opens; the edges are extended before blurring so a flat picture blurs to itself.

#include "duzi/view/DuziDesignPieces.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

struct DuziBackdropBlur {
    double softSigma = 20;   // points
    double heavySigma = 30;  // points
    double clearSigma = 6;   // points
    double softSaturation = 1.2;
    double heavySaturation = 1.4;
    // Only liquid glass shows the clear picture; without it the largest of the three blurs is skipped.
    bool clear = true;
};

// `capture` spans `size` points of the ring's frame. None for an empty or oversized capture (more than
// 4096 pixels a side) or a size that is not positive.
std::shared_ptr<const DuziMaterialBackdrop> duziPrepareBackdrop(const QImage& capture, Vec2 size,
                                                                const DuziBackdropBlur& blur = {});
// The same from a picture already reduced to half its pixels per axis (a screen capture is reduced while
// it is copied, so its full-size picture is never made).
std::shared_ptr<const DuziMaterialBackdrop> duziPrepareHalfBackdrop(const QImage& half, Vec2 size,
                                                                    const DuziBackdropBlur& blur = {});
// The same from a picture reduced to a quarter of its pixels per axis: the soft and heavy images only
// (no clear one, which needs the half-size picture), for frost glass.
std::shared_ptr<const DuziMaterialBackdrop> duziPrepareQuarterBackdrop(const QImage& quarter, Vec2 size,
                                                                       const DuziBackdropBlur& blur = {});
// The same from pixels the caller hands over (ARGB32 premultiplied words, rows packed, `width` ×
// `height`), reduced to half (`half`) or a quarter of the frame's pixels per axis. Their memory becomes the
// image made at their size (the clear one from half, the soft one from a quarter), so a prepared capture
// makes one picture fewer. None as above, or when the bytes do not match the size.
std::shared_ptr<const DuziMaterialBackdrop> duziPrepareTakenBackdrop(std::vector<std::uint8_t>&& pixels, int width, int height,
                                                                     bool half, Vec2 size, const DuziBackdropBlur& blur = {});
// A half-size copy, each pixel the mean of a 2 × 2 block (an odd last row or column repeats itself).
QImage duziHalvedPicture(const QImage& image);
// A plain colour behind the ring (the settings preview's plate): no images, nothing to blur.
std::shared_ptr<const DuziMaterialBackdrop> duziFlatBackdrop(Rgba colour, Vec2 size);

// The images a prepared backdrop holds, as Qt images (for tests and the gallery).
QImage duziBackdropQImage(const PixelBuffer& pixels);

} // namespace vorn
