#pragma once
// Whether the desktop picture under the pointer is light, for rings in liquid glass: a small luma
// thumbnail of the picture behind the display (at most 96 pixels wide, rows from the top, Rec. 709
// weights), kept under the picture's identity and size for the last eight pictures, so a new
// wallpaper is sampled again; the
// point mapped into it as the picture fills the display; the mean luma of a small window around it
// above 0.72 means light. No display, picture or thumbnail means not light.
//
// The contrast a light backdrop asks for: a group darkened by 0.12 × light with a soft shadow.

#include "duzi/panel/DuziPoint.h"
#include "duzi/view/DuziViewServices.h"
#include "toolkit/layer/Layer.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziBackdrop {
    struct Thumb {
        int width = 0;
        int height = 0;
        std::vector<float> luma; // width × height, rows from the top
    };

    static constexpr int maximumWidth = 96;

    // The luma of an RGBA picture (straight or premultiplied opaque pixels).
    static std::optional<Thumb> lumaOf(const PixelBuffer& pixels);
    // The thumbnail behind a display, from the cache when its identity and size are known.
    static std::optional<Thumb> sampleLuma(const DuziDesktopPictureSource& source, const DuziDisplay& display);
    // The window test of a point (y up) in a display showing `thumb`.
    static bool isLight(const Thumb& thumb, const DuziRect& screen, DuziPoint point);
    // The whole test: the display under the point (else the main one), its picture, its thumbnail.
    static bool isLightBackdrop(const DuziViewServices& services, DuziPoint point);
    // Half-width of the sampling window for a thumbnail width.
    static int windowRadius(int width) { return width < 36 ? 3 : width / 12; }

    // Darkens and shadows a group by the light-backdrop strength (0 leaves it alone).
    static Layer lightBackdropContrast(Layer content, double light);

    // The calling thread's kept thumbnails.
    static void clearCache();
    static std::size_t cacheSize();
};

} // namespace vorn
