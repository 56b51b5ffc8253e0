#include "platform/x11/X11RootBackground.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// A pixel's component under `mask` as 0…255, whatever the visual's layout (a depth-16 server has 5- and
// 6-bit fields).
double channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u)) ++shift;
    const unsigned long field = mask >> shift;
    return static_cast<double>((pixel >> shift) & field) * 255.0 / static_cast<double>(field);
}

} // namespace

std::optional<X11RootBackground::Pixmap> X11RootBackground::rootPixmap()
{
    Display* display = connection_.display();
    if (!display) return std::nullopt;
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        // One trap per property: a freed pixmap behind the first must not hide a sound one behind the second.
        X11Connection::ErrorTrap trap(connection_, true);
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None) continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, connection_.root(), atom, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after,
                               &data) != Success || !data) {
            continue;
        }
        const unsigned long id = count == 1 && format == 32 ? *reinterpret_cast<unsigned long*>(data) : 0;
        XFree(data);
        if (!id) continue;
        Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(display, id, &root, &x, &y, &width, &height, &border, &depth) || trap.failed()) continue;
        return Pixmap{id, static_cast<int>(width), static_cast<int>(height)};
    }
    return std::nullopt;
}

std::optional<std::string> X11RootBackground::identity(const ScreenFrame& area)
{
    const auto pixmap = rootPixmap();
    if (!pixmap) return std::nullopt;
    return "x11-root:" + std::to_string(pixmap->id) + ":" + std::to_string(pixmap->width) + "x" +
           std::to_string(pixmap->height) + ":" + std::to_string(std::lround(area.x)) + "," +
           std::to_string(std::lround(area.y)) + "," + std::to_string(std::lround(area.width)) + "x" +
           std::to_string(std::lround(area.height));
}

std::optional<DesktopPictureImage> X11RootBackground::pixels(const ScreenFrame& area, int maxWidth)
{
    const auto pixmap = rootPixmap();
    if (!pixmap || maxWidth <= 0) return std::nullopt;
    // The part of the pixmap behind the area (a pixmap smaller than the screen is tiled from the origin
    // by the server; here its own extent is what counts).
    const int x0 = std::clamp(static_cast<int>(std::lround(area.x)), 0, pixmap->width);
    const int y0 = std::clamp(static_cast<int>(std::lround(area.y)), 0, pixmap->height);
    const int x1 = std::clamp(static_cast<int>(std::lround(area.x + area.width)), 0, pixmap->width);
    const int y1 = std::clamp(static_cast<int>(std::lround(area.y + area.height)), 0, pixmap->height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    Display* display = connection_.display();
    X11Connection::ErrorTrap trap(connection_, true);
    XImage* image = XGetImage(display, pixmap->id, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                              AllPlanes, ZPixmap);
    if (!image || trap.failed()) {
        if (image) XDestroyImage(image);
        return std::nullopt;
    }
    // An image of a pixmap carries no visual, so no colour masks: take the screen's own visual's.
    unsigned long redMask = image->red_mask, greenMask = image->green_mask, blueMask = image->blue_mask;
    if (!redMask || !greenMask || !blueMask) {
        const Visual* visual = DefaultVisual(display, DefaultScreen(display));
        redMask = visual->red_mask;
        greenMask = visual->green_mask;
        blueMask = visual->blue_mask;
    }
    if (!redMask || !greenMask || !blueMask) {
        redMask = 0xFF0000;
        greenMask = 0x00FF00;
        blueMask = 0x0000FF;
    }
    const int sourceWidth = x1 - x0, sourceHeight = y1 - y0;
    DesktopPictureImage out;
    out.width = std::min(maxWidth, sourceWidth);
    out.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(sourceHeight) * out.width / sourceWidth)));
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 255);
    const int step = std::max(1, sourceWidth / (out.width * 4)); // a few samples per output pixel each way
    for (int row = 0; row < out.height; ++row)
        for (int column = 0; column < out.width; ++column) {
            const int sx0 = column * sourceWidth / out.width, sx1 = std::max(sx0 + 1, (column + 1) * sourceWidth / out.width);
            const int sy0 = row * sourceHeight / out.height, sy1 = std::max(sy0 + 1, (row + 1) * sourceHeight / out.height);
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; sy += step)
                for (int sx = sx0; sx < sx1; sx += step) {
                    const unsigned long pixel = XGetPixel(image, sx, sy);
                    r += channel(pixel, redMask);
                    g += channel(pixel, greenMask);
                    b += channel(pixel, blueMask);
                    ++n;
                }
            auto* out4 = &out.rgba[(static_cast<std::size_t>(row) * out.width + column) * 4];
            out4[0] = static_cast<std::uint8_t>(std::lround(r / n));
            out4[1] = static_cast<std::uint8_t>(std::lround(g / n));
            out4[2] = static_cast<std::uint8_t>(std::lround(b / n));
        }
    XDestroyImage(image);
    return out;
}

} // namespace vorn
