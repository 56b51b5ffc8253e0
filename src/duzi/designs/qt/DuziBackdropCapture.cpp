#include "duzi/designs/qt/DuziBackdropCapture.h"

#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// A captured pixel, R, G, B, A in memory, as an opaque QRgb.
std::uint32_t opaqueFromCaptured(const std::uint8_t* bytes)
{
    std::uint32_t p;
    std::memcpy(&p, bytes, 4);
    return 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
}

} // namespace

QImage duziCaptureImage(const ScreenCapture& capture, const ScreenArea& asked)
{
    const DesktopPictureImage& source = capture.image;
    if (asked.width <= 0 || asked.height <= 0 || source.width <= 0 || source.height <= 0 ||
        source.rgba.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4)
        return {};
    const int d = std::max(capture.divisor, 1);
    const int width = (asked.width + d - 1) / d, height = (asked.height + d - 1) / d;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int dx = (capture.area.x - asked.x) / d, dy = (capture.area.y - asked.y) / d;
    for (int y = 0; y < height; ++y) {
        const int sy = std::clamp(y - dy, 0, source.height - 1);
        const std::uint8_t* row = &source.rgba[static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width) * 4];
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The columns read from the capture itself, with no clamp: a loop the compiler vectorises.
        const int first = std::clamp(dx, 0, width), last = std::clamp(dx + source.width, first, width);
        for (int x = first; x < last; ++x) to[x] = opaqueFromCaptured(row + static_cast<std::size_t>(x - dx) * 4);
        // Columns off the captured part repeat its nearest edge.
        const auto edge = [&](int x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(std::clamp(x - dx, 0, source.width - 1)) * 4;
            to[x] = qRgb(p[0], p[1], p[2]);
        };
        for (int x = 0; x < first; ++x) edge(x);
        for (int x = last; x < width; ++x) edge(x);
    }
    return image;
}

namespace {

// The capture's pixels turned into ARGB32 words where they lie, when they cover the whole asked area;
// none otherwise.
std::optional<std::vector<std::uint8_t>> takenPixels(ScreenCapture&& capture, const ScreenArea& asked)
{
    DesktopPictureImage& source = capture.image;
    const int d = std::max(capture.divisor, 1);
    const bool whole = asked.width > 0 && asked.height > 0 && capture.area.x == asked.x && capture.area.y == asked.y &&
                       source.width == (asked.width + d - 1) / d && source.height == (asked.height + d - 1) / d &&
                       source.rgba.size() == static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4;
    if (!whole) return std::nullopt;
    std::vector<std::uint8_t> pixels = std::move(source.rgba);
    // Word by word (the vector's memory is aligned for them), four words a step where SSE2 is there.
    const std::size_t count = pixels.size() / 4;
    auto* words = reinterpret_cast<std::uint32_t*>(pixels.data());
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i green = _mm_set1_epi32(0xff00), byte = _mm_set1_epi32(0xff), opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(words + i);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i red = _mm_slli_epi32(_mm_and_si128(p, byte), 16), blue = _mm_and_si128(_mm_srli_epi32(p, 16), byte);
        _mm_storeu_si128(at, _mm_or_si128(_mm_or_si128(opaque, _mm_and_si128(p, green)), _mm_or_si128(red, blue)));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = words[i];
        words[i] = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
    }
    return pixels;
}

} // namespace

QImage duziTakeCaptureImage(ScreenCapture&& capture, const ScreenArea& asked)
{
    const int width = capture.image.width, height = capture.image.height;
    std::optional<std::vector<std::uint8_t>> taken = takenPixels(std::move(capture), asked);
    if (!taken) return duziCaptureImage(capture, asked);
    auto pixels = std::make_unique<std::vector<std::uint8_t>>(std::move(*taken));
    // The image frees the pixels when its last copy goes.
    const auto release = [](void* held) { delete static_cast<std::vector<std::uint8_t>*>(held); };
    QImage image(pixels->data(), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32_Premultiplied, release,
                 pixels.get());
    if (image.isNull()) return {};
    pixels.release();
    return image;
}

QImage duziCaptureHalfImage(const ScreenCapture& capture, const ScreenArea& asked)
{
    if (capture.divisor != 1) return {};
    const std::optional<ScreenCapture> half = reduceScreenCapture(capture, 2);
    return half ? duziCaptureImage(*half, asked) : QImage();
}

QImage duziCaptureDesktopImage(ScreenBackdrop& screen, const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows)
{
    if (area.width <= 0 || area.height <= 0 || area.width > kLargestCaptureSide || area.height > kLargestCaptureSide) return {};
    std::optional<ScreenCapture> capture = screen.capture(area, ownWindows);
    if (!capture) return {};
    return duziTakeCaptureImage(std::move(*capture), area);
}

std::shared_ptr<const DuziMaterialBackdrop> duziCaptureBackdrop(ScreenBackdrop& screen, const ScreenArea& area, Vec2 points,
                                                                const std::vector<std::uint64_t>& ownWindows, DuziGlassKind glass)
{
    if (area.width <= 0 || area.height <= 0 || area.width > kLargestCaptureSide || area.height > kLargestCaptureSide)
        return nullptr;
    // Frost shows only the blurred pictures made at a quarter of the pixels per axis, so the screen is
    // asked for that much; liquid's clear picture needs half.
    const bool clear = glass == DuziGlassKind::liquid;
    std::optional<ScreenCapture> capture = screen.captureReduced(area, ownWindows, clear ? 2 : 4);
    if (!capture) return nullptr;
    DuziBackdropBlur blur;
    blur.clear = clear;
    const int width = capture->image.width, height = capture->image.height;
    // The usual capture covers the whole window: its pixels are prepared where they lie and become one of
    // the kept images.
    if (std::optional<std::vector<std::uint8_t>> taken = takenPixels(std::move(*capture), area))
        return duziPrepareTakenBackdrop(std::move(*taken), width, height, clear, points, blur);
    const QImage reduced = duziCaptureImage(*capture, area);
    if (reduced.isNull()) return nullptr;
    return clear ? duziPrepareHalfBackdrop(reduced, points, blur) : duziPrepareQuarterBackdrop(reduced, points, blur);
}

} // namespace vorn
