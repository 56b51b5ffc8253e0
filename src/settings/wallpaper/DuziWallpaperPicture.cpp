/*
 * Reduces, crops and compares pictures held as rows of four-byte pixels, without any state of its
 * own. Both the full reductions and the tiny measures end in sampled, which averages the source
 * pixels under each output pixel. A capture passes hasVisiblePixels and is then scaled to the
 * screen's proportions; a canvas is cut to shape by half and cropped before it is scaled. Unusable
 * input gives an empty picture, which the next step accepts and passes on.
 */
#include "settings/wallpaper/DuziWallpaperPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

// A buffer shorter than its dimensions claim also counts as empty, which keeps the indexing in the
// callers within bounds; extra bytes are ignored.
bool isEmpty(const DesktopPictureImage& image)
{
    return image.width <= 0 || image.height <= 0 ||
           image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// The source span [first, last) under output index `i` of `count` over `length` source pixels.
std::pair<int, int> span(int i, int count, int length)
{
    // Spans may overlap or repeat. Reducing 10 pixels to 4 has scale 2.5, so output 0 reads [0, 3)
    // and output 1 reads [2, 5). Enlarging 2 to 4 has scale 0.5, so outputs 0 and 1 both read [0,
    // 1).
    const double scale = static_cast<double>(length) / count;
    int first = static_cast<int>(std::floor(i * scale));
    int last = static_cast<int>(std::ceil((i + 1) * scale));
    first = std::clamp(first, 0, length - 1);
    // Keeps at least one pixel in each span, so the mean in sampled never divides by zero.
    last = std::clamp(last, first + 1, length);
    return {first, last};
}

// Like DuziWallpaperPicture::scaled, reading only every `step`-th pixel each way: for the tiny
// measures, where a mean over a few hundred samples a cell tells as much as one over all of them.
DesktopPictureImage sampled(const DesktopPictureImage& image, int width, int height, int step);

// A step that leaves at least 8 samples each way in every cell of a width × height reduction.
int sampleStep(const DesktopPictureImage& image, int width, int height)
{
    // For 1920 × 1080 reduced to 12 × 8 this is min(1920 / 96, 1080 / 64) = min(20, 16) = 16. A
    // small picture gives 0, raised to 1 so that the loops advance.
    return std::max(1, std::min(image.width / (width * 8), image.height / (height * 8)));
}

} // namespace

DuziWallpaperPicture::Size DuziWallpaperPicture::captureSize(double screenWidth, double screenHeight)
{
    // The comparison is false for NaN too, so a bad width becomes 1 and the division below stays
    // defined.
    const double width = screenWidth > 1 ? screenWidth : 1;
    const double height = std::isfinite(screenHeight) && screenHeight > 0 ? screenHeight : 0;
    const double rows = std::round(height * kCaptureWidth / width); // std::round: halves away from zero
    // Clamped while still a double: the cast to int is then in range, and there is always one row.
    return {kCaptureWidth, static_cast<int>(std::clamp(rows, 1.0, 1e6))};
}

DesktopPictureImage DuziWallpaperPicture::scaled(const DesktopPictureImage& image, int width, int height)
{
    return sampled(image, width, height, 1);
}

namespace {

DesktopPictureImage sampled(const DesktopPictureImage& image, int width, int height, int step)
{
    DesktopPictureImage out;
    if (isEmpty(image) || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::vector<std::pair<int, int>> columns(static_cast<std::size_t>(width));
    // Column spans are the same for every row, so they are worked out once.
    for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = span(x, width, image.width);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < height; ++y) {
        const auto [rowFirst, rowLast] = span(y, height, image.height);
        std::uint8_t* target = &out.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
        for (int x = 0; x < width; ++x) {
            const auto [columnFirst, columnLast] = columns[static_cast<std::size_t>(x)];
            std::uint64_t sum[4] = {0, 0, 0, 0}; // wide enough for any cell of any picture
            std::uint64_t n = 0;
            for (int sy = rowFirst; sy < rowLast; sy += step) {
                const std::uint8_t* row = &image.rgba[static_cast<std::size_t>(sy) * stride];
                for (int sx = columnFirst; sx < columnLast; sx += step) {
                    const std::uint8_t* source = row + static_cast<std::size_t>(sx) * 4;
                    sum[0] += source[0];
                    sum[1] += source[1];
                    sum[2] += source[2];
                    sum[3] += source[3];
                    ++n;
                }
            }
            // Adding n / 2 rounds to nearest: a sum of 10 over 4 samples gives 12 / 4 = 3, not 2.
            // Each channel is averaged alone, with no weighting by alpha.
            for (int c = 0; c < 4; ++c) target[x * 4 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

} // namespace

DesktopPictureImage DuziWallpaperPicture::cropped(const DesktopPictureImage& image, int x, int y, int width, int height)
{
    DesktopPictureImage out;
    if (isEmpty(image)) return out;
    const int x0 = std::clamp(x, 0, image.width), y0 = std::clamp(y, 0, image.height);
    // A rectangle reaching outside is cut, not shifted: x = -10 and width = 50 on a 100-pixel row
    // gives columns 0 to 39. With no overlap the result is empty.
    const int x1 = std::clamp(x + std::max(width, 0), 0, image.width), y1 = std::clamp(y + std::max(height, 0), 0, image.height);
    if (x1 <= x0 || y1 <= y0) return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    for (int row = 0; row < out.height; ++row)
        std::copy_n(&image.rgba[(static_cast<std::size_t>(y0 + row) * static_cast<std::size_t>(image.width) +
                                 static_cast<std::size_t>(x0)) * 4],
                    rowBytes, &out.rgba[static_cast<std::size_t>(row) * rowBytes]);
    return out;
}

DesktopPictureImage DuziWallpaperPicture::aspectFilled(const DesktopPictureImage& image, int width, int height)
{
    if (isEmpty(image) || width <= 0 || height <= 0) return {};
    // The largest centred part of the picture with the target's aspect.
    const double target = static_cast<double>(width) / height;
    int cropWidth = image.width, cropHeight = image.height;
    // A picture wider than the target loses its sides, any other loses top and bottom. For 1600 ×
    // 900 filling 4:3, cropWidth is 900 × 4 / 3 = 1200 and 200 columns go from each side.
    if (static_cast<double>(image.width) / image.height > target)
        cropWidth = std::max(1, static_cast<int>(std::lround(image.height * target)));
    else
        cropHeight = std::max(1, static_cast<int>(std::lround(image.width / target)));
    const auto part = cropped(image, (image.width - cropWidth) / 2, (image.height - cropHeight) / 2, cropWidth, cropHeight);
    return scaled(part, width, height);
}

DesktopPictureImage DuziWallpaperPicture::half(const DesktopPictureImage& image, int which)
{
    if (isEmpty(image) || image.width < 2) return {};
    // An odd width leaves the middle column out of both halves: of 5 columns, the left half has 0
    // and 1, the right 3 and 4. Any `which` other than 1 means the left.
    const int halfWidth = image.width / 2;
    return cropped(image, which == 1 ? image.width - halfWidth : 0, 0, halfWidth, image.height);
}

DesktopPictureImage DuziWallpaperPicture::canvas(const DesktopPictureImage& image, std::optional<int> which)
{
    if (which) return aspectFilled(half(image, *which), kCanvasWidth, kCanvasHeight);
    return aspectFilled(image, kCanvasWidth, kCanvasHeight);
}

std::optional<DesktopPictureImage> DuziWallpaperPicture::fromCapture(const DesktopPictureImage& image,
                                                                     double screenWidth, double screenHeight)
{
    // None here makes the cache treat the capture as failed, rather than show a fully transparent
    // picture.
    if (!hasVisiblePixels(image)) return std::nullopt;
    const Size size = captureSize(screenWidth, screenHeight);
    return scaled(image, size.width, size.height);
}

std::vector<std::uint8_t> DuziWallpaperPicture::fingerprint(const DesktopPictureImage& image)
{
    std::vector<std::uint8_t> bytes(kFingerprintBytes, 0);
    if (isEmpty(image)) return bytes;
    const auto small = sampled(image, 12, 8, sampleStep(image, 12, 8));
    for (std::size_t i = 0; i + 3 < small.rgba.size() && i + 3 < bytes.size(); i += 4) {
        const unsigned alpha = small.rgba[i + 3];
        // Colours are weighted by alpha, so the colour of transparent pixels cannot make two
        // pictures differ: 200 at alpha 128 is stored as 100, at alpha 0 as 0.
        for (int c = 0; c < 3; ++c)
            bytes[i + c] = static_cast<std::uint8_t>((small.rgba[i + c] * alpha + 127) / 255);
        bytes[i + 3] = static_cast<std::uint8_t>(alpha);
    }
    return bytes;
}

bool DuziWallpaperPicture::fingerprintsDiffer(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // Fingerprints that cannot be compared count as different, so the new picture is taken.
    if (a.size() != b.size() || a.empty()) return true;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += static_cast<std::uint64_t>(std::abs(int(a[i]) - int(b[i])));
    // The integer division makes this a mean difference of at least 6 a byte: over 384 bytes, a
    // sum of 2303 still counts as the same and 2304 as different.
    return sum / a.size() > 5;
}

bool DuziWallpaperPicture::hasVisiblePixels(const DesktopPictureImage& image)
{
    if (isEmpty(image) || image.width < 2 || image.height < 2) return false;
    // Looks at alpha alone, so an opaque black desktop is visible. A cell whose mean alpha rounds
    // to 0 does not count, so a few faint pixels may not be enough.
    const auto probe = sampled(image, 16, 9, sampleStep(image, 16, 9));
    for (std::size_t i = 3; i < probe.rgba.size(); i += 4)
        if (probe.rgba[i] != 0) return true;
    return false;
}

} // namespace vorn
