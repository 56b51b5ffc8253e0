#pragma once
// The small measures and cuts of desktop pictures: the size a capture is kept at, scaling and
// cropping, the aspect-filled canvas a picture file is shown in, the half of a two-picture file,
// the 12 × 8 fingerprint that tells a changed capture, and the probe for any visible pixel.
// Pictures are RGBA, 4 bytes a pixel, rows from the top.

#include "platform/DesktopPicture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

class DuziWallpaperPicture {
public:
    static constexpr int kCaptureWidth = 1200;
    static constexpr int kCanvasWidth = 900;
    static constexpr int kCanvasHeight = 600;
    static constexpr std::size_t kFingerprintBytes = 12 * 8 * 4;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // 1200 wide and as high as the screen's aspect gives (halves away from zero), at least 1.
    static Size captureSize(double screenWidth, double screenHeight);

    // Each output pixel is the mean of the source pixels under it (the nearest one when enlarging).
    static DesktopPictureImage scaled(const DesktopPictureImage& image, int width, int height);
    // The part inside the rectangle (clipped to the picture); empty when nothing is left.
    static DesktopPictureImage cropped(const DesktopPictureImage& image, int x, int y, int width, int height);
    // Scaled to cover width × height with its aspect kept, centred, the overflow cut off.
    static DesktopPictureImage aspectFilled(const DesktopPictureImage& image, int width, int height);
    // The left (0) or right (1) half of a two-picture file.
    static DesktopPictureImage half(const DesktopPictureImage& image, int which);

    // A picture file as the preview shows it: the half when asked, aspect-filled into the canvas.
    static DesktopPictureImage canvas(const DesktopPictureImage& image, std::optional<int> which);
    // A capture of a screen as kept: at the capture size; none when nothing in it is visible.
    static std::optional<DesktopPictureImage> fromCapture(const DesktopPictureImage& image, double screenWidth,
                                                          double screenHeight);

    // 12 × 8 pixels, alpha premultiplied, 384 bytes; all zero for an empty picture.
    static std::vector<std::uint8_t> fingerprint(const DesktopPictureImage& image);
    // Different lengths or empty: differ. Otherwise the mean byte difference (whole part) above 5.
    static bool fingerprintsDiffer(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
    // Any pixel not fully transparent, judged on a 16 × 9 reduction; none below 2 pixels either way.
    static bool hasVisiblePixels(const DesktopPictureImage& image);
};

} // namespace vorn
